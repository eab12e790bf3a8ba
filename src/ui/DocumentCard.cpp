/*
 * Paints one library card from the top down: the panel, the thumbnail with its icon and heart, the
 * name and the date. The card keeps its own copy of the metadata and the date text from
 * construction and has no setters, so a changed drawing needs a new card. A left double click
 * outside the trash emits openRequested with that copy.
 */
#include "ui/DocumentCard.h"

#include "ui/Color.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace korvel {

namespace {

constexpr int kPadding = 10;
constexpr int kSpacing = 8;
constexpr int kThumbnailHeight = 110;
constexpr qreal kThumbnailRadius = 8;
constexpr qreal kCardRadius = 10;
constexpr int kIconSize = 28;
constexpr int kHeartSize = 11;
constexpr int kHeartInset = 6;

} // namespace

DocumentCard::DocumentCard(const DocumentMeta& doc, bool inTrash, const QString& dateText, QWidget* parent)
    : QWidget(parent)
    , m_doc(doc)
    , m_inTrash(inTrash)
    , m_dateText(dateText)
{
    // This is the class constant, which hides QWidget::height(). Of its 176, paddings, thumbnail
    // and gaps take 146 (10 + 110 + 8 + 8 + 10), which leaves 30 for the two lines of text.
    setFixedHeight(height);
    setAccessibleName(doc.name);
}

void DocumentCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, kCardRadius, kCardRadius);
    painter.fillPath(cardPath, Color::themePanel().current());
    painter.setPen(QPen(Color::themeBorderLight().current(), 1));
    painter.drawPath(cardPath);

    const QRect content = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRect thumbnail(content.left(), content.top(), content.width(), kThumbnailHeight);
    QPainterPath thumbnailPath;
    thumbnailPath.addRoundedRect(QRectF(thumbnail), kThumbnailRadius, kThumbnailRadius);
    painter.fillPath(thumbnailPath, Color::themeCard().current());
    const QRect icon(thumbnail.center() - QPoint(kIconSize / 2, kIconSize / 2), QSize(kIconSize, kIconSize));
    painter.drawPixmap(icon, Icons::pixmap(QStringLiteral("doc.text"), Color::fromHex(m_doc.colorHex).current(),
                                           icon.size(), devicePixelRatioF()));
    if (showsHeart()) {
        // QRect::right() is the last column inside the rectangle, hence the + 1. If the thumbnail
        // spans columns 10 to 209, the heart covers 193 to 203 and leaves 6 free on its right.
        const QRect heart(thumbnail.right() - kHeartInset - kHeartSize + 1, thumbnail.top() + kHeartInset, kHeartSize,
                          kHeartSize);
        painter.drawPixmap(heart, Icons::pixmap(QStringLiteral("heart.fill"), Color::themeDanger().current(),
                                                heart.size(), devicePixelRatioF()));
    }

    const QFont nameFont = Theme::font(13, QFont::Medium);
    const QFont dateFont = Theme::font(11);
    const QFontMetrics nameMetrics(nameFont);
    // bottom() is also the last row inside: the thumbnail ends on row 119, so the name starts at
    // 128, after a gap of 8.
    const QRect name(content.left(), thumbnail.bottom() + 1 + kSpacing, content.width(), nameMetrics.height());
    painter.setFont(nameFont);
    painter.setPen(Color::themeTextPrimary().current());
    // Only the painted text is shortened; the accessible name keeps the full one.
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_doc.name, Qt::ElideRight, name.width()));
    const QRect date(content.left(), name.bottom() + 1 + kSpacing, content.width(), QFontMetrics(dateFont).height());
    painter.setFont(dateFont);
    painter.setPen(Color::themeTextSecondary().current());
    painter.drawText(date, Qt::AlignLeft | Qt::AlignVCenter, m_dateText);
}

void DocumentCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_inTrash)
        emit openRequested(m_doc);
}

} // namespace korvel
