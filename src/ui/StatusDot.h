#pragma once

#include "ui/CachedPicture.h"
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
    // It lies over the canvas: a copy of its pixels costs less than an
    // antialiased circle at every pan step.
    CachedPicture<QColor> m_picture;
};

} // namespace korvel
