/*
 * Paints only the rounded box itself and leaves the mark and title to child widgets in a centred
 * row. An opacity effect on the whole button fades box and children together.
 */
#include "ui/GoogleSignInButton.h"

#include "ui/Color.h"
#include "ui/GoogleGlyph.h"
#include "ui/RoundedBox.h"
#include "ui/UiFont.h"
#include "ui/WidgetColors.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace korvel {

GoogleSignInButton::GoogleSignInButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_title(new QLabel(QStringLiteral("Continue with Google"), this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    // Nothing here paints this text; it gives the button a name, for accessibility tools among
    // others.
    setText(m_title->text());
    setCursor(Qt::PointingHandCursor);
    auto* glyph = new GoogleGlyph(this);
    glyph->setFixedSize(18, 18);
    m_title->setFont(uiFont(14, QFont::Medium));
    // Makes the button itself the target of the pointer over its mark and title.
    for (QWidget* part : {static_cast<QWidget*>(glyph), static_cast<QWidget*>(m_title)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch();

    m_fade->setOpacity(0.5);
    // The effect stays installed but off while the button is enabled; changeEvent switches it.
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    applyColors();
}

// The label keeps the colour it was given, so this must be called again when the appearance
// changes; the box reads its colours at each paint.
void GoogleSignInButton::applyColors()
{
    setTextColor(*m_title, Color::themeTextPrimary().current());
}

void GoogleSignInButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        m_fade->setEnabled(!isEnabled());
    QAbstractButton::changeEvent(event);
}

void GoogleSignInButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedBox(painter, rect(), 16, Color::themeCard().current(), Color::themeBorder().current(), 1);
}

} // namespace korvel
