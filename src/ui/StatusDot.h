#pragma once

#include "ui/Color.h"

#include <QWidget>

namespace korvel {

// A small filled circle that shows a state by its colour.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    StatusDot(int diameter, QWidget* parent = nullptr);

    Color colour() const { return m_colour; }
    void setColour(const Color& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_colour;
};

} // namespace korvel
