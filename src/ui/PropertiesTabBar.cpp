/*
 * Lays out, paints and handles presses on a row of equally wide tabs. Painting, hit testing and
 * the plate take their geometry from tabRect, so a change there moves them together. A press on
 * another tab sets m_current at once and starts m_slide, whose ticks update m_platePosition and
 * repaint. setCurrentIndex sets both values directly and starts no slide.
 */
#include "ui/PropertiesTabBar.h"

#include "ui/Color.h"
#include "ui/SystemFont.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kOuterSide = 20;
constexpr int kOuterTop = 14;
constexpr int kOuterBottom = 10;
constexpr int kTrackPadding = 4;
constexpr double kTrackRadius = 16;
constexpr int kTabSpacing = 4;
constexpr int kTextPadding = 6;
constexpr double kPlateRadius = 12;
constexpr int kFontSize = 12;
constexpr int kSlideMs = 200;

QFont tabFont()
{
    return SystemFont::of(kFontSize, QFont::Medium);
}

// Ease in and out: slow at both ends, as the platform's standard curve.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

PropertiesTabBar::PropertiesTabBar(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_titles(titles)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(easeInOut());
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& position) {
        m_platePosition = position.toDouble();
        update();
    });
}

int PropertiesTabBar::tabHeight() const
{
    return QFontMetrics(tabFont()).height() + 2 * kTextPadding;
}

QSize PropertiesTabBar::sizeHint() const
{
    return {250, kOuterTop + 2 * kTrackPadding + tabHeight() + kOuterBottom};
}

QSize PropertiesTabBar::minimumSizeHint() const
{
    // At this width tabRect has no room left for tabs and gives them zero width.
    return {2 * (kOuterSide + kTrackPadding), sizeHint().height()};
}

QRect PropertiesTabBar::tabRect(int index) const
{
    const int count = int(m_titles.size());
    if (index < 0 || index >= count)
        return {};
    // The range check above leaves count at 1 or more, so the division is defined. At width 250
    // with three tabs, 250 - 48 - 8 leaves 194, so each tab is 64 wide and 2 pixels stay unused at
    // the right.
    const int inner = width() - 2 * (kOuterSide + kTrackPadding) - (count - 1) * kTabSpacing;
    const int tabWidth = std::max(0, inner / count);
    return QRect(kOuterSide + kTrackPadding + index * (tabWidth + kTabSpacing), kOuterTop + kTrackPadding, tabWidth,
        tabHeight());
}

QRectF PropertiesTabBar::plateRect() const
{
    const QRectF first = tabRect(0);
    // With a single tab tabRect(1) is null and the step is 0. With 64-pixel tabs the step is 68,
    // so position 0.5 shifts the plate by 34.
    const double step = tabRect(1).isValid() ? tabRect(1).left() - first.left() : 0;
    return first.translated(m_platePosition * step, 0);
}

void PropertiesTabBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    // A slide still running would overwrite the position set below on its next tick.
    m_slide.stop();
    m_current = index;
    m_platePosition = index;
    update();
}

void PropertiesTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_titles.size(); ++i) {
        // A press on the current tab, or in a gap between tabs, changes nothing and emits nothing.
        if (!tabRect(i).contains(event->position().toPoint()) || i == m_current)
            continue;
        m_current = i;
        m_slide.stop();
        // Starting from where the plate is now, not from the old tab, avoids a jump when a press
        // comes in mid-slide.
        m_slide.setStartValue(m_platePosition);
        // Both ends must be doubles, since QVariantAnimation interpolates between values of one
        // type and integers would move in whole tabs.
        m_slide.setEndValue(double(i));
        m_slide.start();
        update();
        // Emitted last, so a slot already sees the new index.
        emit tabChosen(i);
        return;
    }
}

void PropertiesTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(kOuterSide, kOuterTop, width() - 2 * kOuterSide, 2 * kTrackPadding + tabHeight());
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, kTrackRadius, kTrackRadius);
    painter.fillPath(trackShape, Color::themeBorderLight().current());

    QPainterPath plate;
    plate.addRoundedRect(plateRect(), kPlateRadius, kPlateRadius);
    painter.fillPath(plate, Color::themeAccent().current());

    painter.setFont(tabFont());
    for (int i = 0; i < m_titles.size(); ++i) {
        // The title colours follow m_current, so they switch at once while the plate is still
        // moving.
        painter.setPen((i == m_current ? Color::themeButtonPrimary() : Color::themeTextSecondary()).current());
        painter.drawText(tabRect(i), Qt::AlignCenter, m_titles[i]);
    }
}

} // namespace korvel
