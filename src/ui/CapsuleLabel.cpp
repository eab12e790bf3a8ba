#include "ui/CapsuleLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

CapsuleLabel::CapsuleLabel(const QString& text, int pixelSize, const Color& fill, int paddingX, int paddingY,
                           QWidget* parent)
    : QLabel(parent)
    , m_fill(fill.current())
{
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    setAlignment(Qt::AlignCenter);
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        QPainterPath capsule;
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(capsule, m_fill);
    }
    QLabel::paintEvent(event);
}

} // namespace korvel
