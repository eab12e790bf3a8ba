/*
 * Paints a palette entry as a circle or a rounded square, centred in a button of fixed size. The
 * shape given at construction picks the painting function, and both add the accent ring last, when
 * the button is marked.
 */
#include "ui/SwatchButton.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace korvel {

namespace {

// Room for the ring, whose stroke reaches half its width beyond its 34.
constexpr int kSide = 36;
constexpr double kCircle = 28;
constexpr double kCircleRing = 34;
constexpr double kCircleRingWidth = 2.5;
constexpr double kSquare = 32;
constexpr double kSquareRadius = 6;
constexpr double kSquareRingWidth = 2;

// Flat caps end a line exactly at its end points; Qt's default square cap would extend it by half
// the width.
QPen pen(const QColor& color, double width)
{
    QPen p(color, width);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// In the side of 36, a circle of 28 gets the box that starts at (4, 4).
QRectF centred(double side)
{
    return QRectF((kSide - side) / 2, (kSide - side) / 2, side, side);
}

} // namespace

SwatchButton::SwatchButton(Shape shape, ThemePalette::Entry entry, QWidget* parent)
    : MarkableButton(QSize(kSide, kSide), parent)
    , m_shape(shape)
    , m_entry(std::move(entry))
{
    setAccessibleName(m_entry.text);
}

void SwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_shape == Shape::canvasSquare)
        paintSquare(painter);
    else
        paintCircle(painter);
}

void SwatchButton::paintCircle(QPainter& painter) const
{
    const QRectF circle = centred(kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_entry.color.current());
    painter.drawEllipse(circle);
    // Without this the outlines and the ring below would be filled too, covering the colour.
    painter.setBrush(Qt::NoBrush);
    if (m_shape == Shape::fillCircle) {
        // The clear colour is recognised by its text; its fill alone would leave nothing to see.
        if (m_entry.text == QStringLiteral("transparent")) {
            painter.setPen(pen(Color::themeTextMuted().current(0.4), 1));
            painter.drawEllipse(circle);
            // From the lower left to the upper right of the circle's box.
            painter.setPen(pen(Color::themeDanger().current(0.7), 1.5));
            // The box starts at (4, 4), so the line runs from (10, 26) to (26, 10).
            painter.drawLine(circle.topLeft() + QPointF(6, 22), circle.topLeft() + QPointF(22, 6));
        } else {
            painter.setPen(pen(Color::themeBorder().current(0.3), 1));
            painter.drawEllipse(circle);
        }
    }
    // The ring's inner edge has a radius of 15.75 against the circle's 14, which leaves a gap of
    // 1.75 between them.
    if (isMarked()) {
        painter.setPen(pen(Color::themeAccent().current(), kCircleRingWidth));
        painter.drawEllipse(centred(kCircleRing));
    }
}

void SwatchButton::paintSquare(QPainter& painter) const
{
    const QRectF square = centred(kSquare);
    QPainterPath shape;
    shape.addRoundedRect(square, kSquareRadius, kSquareRadius);
    painter.fillPath(shape, m_entry.color.current());
    painter.strokePath(shape, pen(Color::themeBorder().current(0.5), 1));
    if (isMarked()) {
        QPainterPath ring;
        // The ring's path lies 1 outside the square, so its stroke of 2 runs from the button's
        // edge to the square's edge without a gap.
        ring.addRoundedRect(square.adjusted(-1, -1, 1, 1), kSquareRadius, kSquareRadius);
        painter.strokePath(ring, pen(Color::themeAccent().current(), kSquareRingWidth));
    }
}

} // namespace korvel
