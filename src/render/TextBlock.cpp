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

// A copy with data of its own. Qt keeps the font engine it finds inside a
// font's shared data, set on first use without locking; a block is drawn by
// several band threads at once, so each use gets its own copy.
QFont privateFont(const QFont& font)
{
    // Resolving against a font that sets nothing copies the data.
    return font.resolve(QFont());
}

} // namespace

TextBlock::TextBlock(const QString& text, const QFont& font, double fontSize)
    : m_font(font)
{
    const int pixelSize = std::clamp(int(std::lround(std::min(fontSize, double(kLargestPixelSize)))), 1,
        kLargestPixelSize);
    m_font.setPixelSize(pixelSize);
    m_scale = fontSize / pixelSize;
    const QFontMetricsF metrics(privateFont(m_font));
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

void TextBlock::draw(
    QPainter& painter, const QRectF& box, TextAlign align, const QColor& color, const QRectF& visible) const
{
    const double lineHeight = m_lineHeight * m_scale;
    if (m_lines.isEmpty() || !(lineHeight > 0))
        return;
    // A line's glyphs may reach into its neighbours' rows: one line more on
    // each side.
    const double first = std::floor((visible.top() - box.top()) / lineHeight) - 1;
    const double last = std::ceil((visible.bottom() - box.top()) / lineHeight) + 1;
    const qsizetype from = qsizetype(std::clamp(first, 0.0, double(m_lines.size())));
    const qsizetype to = qsizetype(std::clamp(last, 0.0, double(m_lines.size())));
    if (from >= to)
        return;
    painter.save();
    painter.setPen(color);
    painter.setFont(privateFont(m_font));
    painter.translate(box.topLeft());
    painter.scale(m_scale, m_scale);
    const double width = box.width() / m_scale;
    double baseline = m_ascent + from * m_lineHeight;
    for (qsizetype i = from; i < to; ++i) {
        const Line& line = m_lines[i];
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
