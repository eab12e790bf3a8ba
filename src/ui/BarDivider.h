#pragma once

#include "ui/Color.h"

#include <QWidget>
#include <optional>

namespace korvel {

// A one-point line between the groups of a floating bar: vertical with a
// height, horizontal (filling its row) without one.
class BarDivider : public QWidget {
    Q_OBJECT
public:
    BarDivider(std::optional<int> height, const Color& colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_colour;
};

} // namespace korvel
