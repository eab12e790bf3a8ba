/*
 * Builds pills through two factories and paints them. Each factory sets only the fields of its own
 * kind, and paintEvent tells the kinds apart by whether an icon name is set, while the mark picks
 * both the fill and the label colour.
 */
#include "ui/PillButton.h"

#include "ui/Color.h"
#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace korvel {

namespace {

constexpr int kWidth = 36;
constexpr int kHeight = 28;
constexpr double kRadius = 8;
constexpr double kBarWidth = 18;
constexpr double kBarRadius = 0.5;
constexpr double kThinnestBar = 1.5;

} // namespace

PillButton::PillButton(QWidget* parent)
    : MarkableButton(QSize(kWidth, kHeight), parent)
{
}

PillButton* PillButton::withBar(double strokeWidth, QWidget* parent)
{
    auto* pill = new PillButton(parent);
    // A stroke of 1 is raised to 1.5 so that it stays visible; 2 and 4 keep their own height.
    pill->m_barHeight = std::max(strokeWidth, kThinnestBar);
    return pill;
}

PillButton* PillButton::withIcon(const QString& icon, int iconSize, QWidget* parent)
{
    auto* pill = new PillButton(parent);
    pill->m_icon = icon;
    pill->m_iconSize = iconSize;
    pill->setAccessibleName(icon);
    return pill;
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(pill, (isMarked() ? Color::themeAccent() : Color::themeBorderLight()).current());

    const QColor label = (isMarked() ? Color::themeButtonPrimary() : Color::themeTextPrimary()).current();
    const QPointF centre = QRectF(rect()).center();
    // An empty icon name means a bar, so withIcon needs a name that is not empty.
    if (m_icon.isEmpty()) {
        QPainterPath bar;
        // In a 36 × 28 pill the centre is (18, 14), so a bar of height 4 covers x 9 to 27 and y 12
        // to 16.
        bar.addRoundedRect(QRectF(centre.x() - kBarWidth / 2, centre.y() - m_barHeight / 2, kBarWidth, m_barHeight),
            kBarRadius, kBarRadius);
        painter.fillPath(bar, label);
        return;
    }
    QRect box(0, 0, m_iconSize, m_iconSize);
    box.moveCenter(rect().center());
    Icons::named(m_icon, label).paint(&painter, box);
}

} // namespace korvel
