#include "render/TextBlock.h"

#include "render/ElementFonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr double kDefaultFontSize = 12;
// Larger sizes are drawn from this size scaled up, which keeps the glyph
// cache small for huge text.
constexpr int kLargestPixelSize = 512;

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Lines end at any line or paragraph separator; "\r\n" is one break.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

} // namespace

TextBlock::TextBlock(const QString& text, const QFont& font, double fontSize)
    : m_font(font)
{
    const int pixelSize = std::clamp(int(std::lround(std::min(fontSize, double(kLargestPixelSize)))), 1,
        kLargestPixelSize);
    m_font.setPixelSize(pixelSize);
    m_scale = fontSize / pixelSize;
    const QFontMetricsF metrics(m_font);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.lineSpacing();
    double widest = 0;
    for (const QString& line : splitLines(text)) {
        const double width = metrics.horizontalAdvance(line);
        widest = std::max(widest, width);
        m_lines.append({line, width});
    }
    m_naturalSize = QSizeF(widest * m_scale, m_lines.size() * m_lineHeight * m_scale);
}

TextBlock TextBlock::forTextData(const TextElementData& data)
{
    const double size = data.fontSize > 0 ? data.fontSize : kDefaultFontSize;
    return TextBlock(data.text, ElementFonts::font(data.fontFamily, 1), size);
}

void TextBlock::draw(QPainter& painter, const QRectF& box, TextAlign align, const QColor& color) const
{
    painter.save();
    painter.setPen(color);
    painter.setFont(m_font);
    painter.translate(box.topLeft());
    painter.scale(m_scale, m_scale);
    const double width = box.width() / m_scale;
    double baseline = m_ascent;
    for (const Line& line : m_lines) {
        double x = 0;
        if (align == TextAlign::center)
            x = (width - line.width) / 2;
        else if (align == TextAlign::right)
            x = width - line.width;
        if (!line.text.isEmpty())
            painter.drawText(QPointF(x, baseline), line.text);
        baseline += m_lineHeight;
    }
    painter.restore();
}

} // namespace korvel
