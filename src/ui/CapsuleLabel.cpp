/*
 * Paints a filled capsule behind centred plain text by drawing the fill first and letting QLabel
 * draw its text over it.
 */
#include "ui/CapsuleLabel.h"

#include "ui/RoundedBox.h"
#include "ui/UiFont.h"
#include "ui/WidgetColors.h"

#include <QPainter>

namespace korvel {

CapsuleLabel::CapsuleLabel(const QString& text, int pixelSize, const Color& fill, int paddingX, int paddingY,
                           QWidget* parent)
    : QLabel(parent)
    , m_fill(fill.current())
{
    setTextFormat(Qt::PlainText);
    setFont(uiFont(pixelSize, QFont::Bold));
    setTextColor(*this, Qt::black);
    setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    setAlignment(Qt::AlignCenter);
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleLabel::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel paints. Half the height as radius rounds
        // the ends: 20 pixels high gives 10.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), height() / 2.0, m_fill);
    }
    QLabel::paintEvent(event);
}

} // namespace korvel
