#include "render/TextBlock.h"

#include "render/ElementFonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

constexpr double kDefaultFontSize = 12;
constexpr double kLabelFontSize = 12;
// Larger sizes are drawn from this size scaled up, which keeps the glyph
// cache small for huge text.
constexpr int kLargestPixelSize = 512;
// Glyphs handed to the painter in one go at most.
constexpr qsizetype kGlyphBatch = 16384;
// How far a glyph's ink may reach from its origin, in line heights: glyphs
// this far outside the area drawn are left out.
constexpr double kGlyphReach = 4;
// Texts from this length on are laid out from the face's table of pair
// advances where they can: measuring the table once costs about what
// shaping a few pages does.
constexpr qsizetype kTabledLength = 2048;
// Below this size on the device, in pixels to the em, a lower-case letter
// is two or three pixels wide and high, too small to tell from the next;
// the lines are drawn as the tint their letters make, at the cost of a
// rectangle each rather than of every glyph.
constexpr double kGreekedEm = 6;
// About the share of the band between baseline and x-height that a run of
// letters inks.
constexpr double kGreekedInk = 0.4;
constexpr double kFarPixels = 1 << 24;

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Where a line `lineWidth` wide starts in a box `width` wide.
double lineStart(double width, double lineWidth, TextAlign align)
{
    if (align == TextAlign::center)
        return (width - lineWidth) / 2;
    if (align == TextAlign::right)
        return width - lineWidth;
    return 0;
}

// A copy with data of its own. Qt keeps the font engine it finds inside a
// font's shared data, set on first use without locking; a block is drawn by
// several band threads at once, so each use gets its own copy.
QFont privateFont(const QFont& font)
{
    // Resolving against a font that sets nothing copies the data.
    return font.resolve(QFont());
}

// A device coordinate at the middle of the 1/64 pixel it rounds to. Qt
// truncates glyph positions to 1/64 pixel, so a position on a boundary can
// land on either side by a rounding error of the transform, and a band,
// whose transform differs by a whole number of rows, would draw the glyph a
// pixel off the one next to it.
double settled(double device)
{
    const double step = std::floor(device * 64 + 0.5);
    return (step + (step >= 0 ? 0.5 : -0.5)) / 64;
}

// Glyphs gathered across lines and drawn together, in the order given, each
// settled in device pixels.
class GlyphBatch {
public:
    GlyphBatch(QPainter& painter, const QRawFont& face)
        : m_painter(painter)
        , m_face(face)
        , m_toDevice(painter.transform())
        , m_linear(m_toDevice.m11(), m_toDevice.m12(), m_toDevice.m21(), m_toDevice.m22(), 0, 0)
    {
        bool invertible = false;
        m_fromDevice = m_linear.inverted(&invertible);
        m_settles = invertible && m_toDevice.type() < QTransform::TxProject;
    }

    void add(quint32 glyph, const QPointF& position)
    {
        m_glyphs.push_back(glyph);
        if (m_settles) {
            const QPointF device = m_toDevice.map(position);
            m_positions.push_back(m_fromDevice.map(QPointF(settled(device.x()), settled(device.y()))));
        } else {
            m_positions.push_back(position);
        }
        if (qsizetype(m_glyphs.size()) >= kGlyphBatch)
            flush();
    }

    void flush()
    {
        if (m_glyphs.empty())
            return;
        QGlyphRun run;
        run.setRawFont(m_face);
        run.setRawData(m_glyphs.data(), m_positions.data(), int(m_glyphs.size()));
        if (m_settles)
            m_painter.setTransform(m_linear);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        if (m_settles)
            m_painter.setTransform(m_toDevice);
        m_glyphs.clear();
        m_positions.clear();
    }

private:
    QPainter& m_painter;
    const QRawFont& m_face;
    const QTransform m_toDevice;
    // Without its translation, which the settled positions carry.
    const QTransform m_linear;
    QTransform m_fromDevice;
    bool m_settles = false;
    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_positions;
};

} // namespace

TextBlock::TextBlock(const QString& text, const QFont& font, double fontSize)
    : m_text(text)
    , m_font(font)
{
    const int pixelSize = std::clamp(int(std::lround(std::min(fontSize, double(kLargestPixelSize)))), 1,
        kLargestPixelSize);
    m_font.setPixelSize(pixelSize);
    m_scale = fontSize / pixelSize;
    const QFont layoutFont = privateFont(m_font);
    const QFontMetricsF metrics(layoutFont);
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.lineSpacing();
    m_xHeight = metrics.xHeight();
    const auto advances = text.size() >= kTabledLength ? TextBlockAdvances::forFont(layoutFont) : nullptr;
    // Lines end at any line or paragraph separator; "\r\n" is one break.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        Line line;
        line.start = start;
        line.length = i - start;
        layOutLine(text, layoutFont, advances.get(), line);
        m_lines.push_back(line);
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Kept for as long as the text is shown: no spare capacity.
    m_lines.shrink_to_fit();
    m_glyphs.shrink_to_fit();
    m_glyphX.shrink_to_fit();
    double widest = 0;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    m_naturalSize = QSizeF(widest * m_scale, double(m_lines.size()) * m_lineHeight * m_scale);
}

void TextBlock::layOutLine(const QString& text, const QFont& font, const TextBlockAdvances* advances, Line& line)
{
    line.glyphFrom = line.glyphTo = qsizetype(m_glyphs.size());
    if (line.length == 0)
        return;
    const QStringView words = QStringView(text).mid(line.start, line.length);
    line.blank = std::all_of(words.begin(), words.end(), [](QChar c) { return c.isSpace(); });
    if (const auto width = advances ? advances->layOut(words, m_glyphs, m_glyphX) : std::nullopt) {
        line.width = *width;
        line.glyphTo = qsizetype(m_glyphs.size());
        line.shaped = true;
        line.ascending = std::is_sorted(m_glyphX.begin() + line.glyphFrom, m_glyphX.end());
        return;
    }
    QTextLayout layout(text.mid(line.start, line.length), font);
    const QTextLine laid = TextBlockAdvances::layOutLine(layout);
    if (!laid.isValid())
        return;
    line.width = laid.naturalTextWidth();
    // Only glyphs of the font's own face are kept: each drawing thread finds
    // that face in its own font cache, where fallback faces cannot be named.
    const QRawFont face = QRawFont::fromFont(font);
    const double baseline = laid.y() + laid.ascent();
    bool kept = face.isValid();
    bool ascending = true;
    float last = -std::numeric_limits<float>::infinity();
    for (const QGlyphRun& run : laid.glyphRuns()) {
        if (!kept)
            break;
        kept = run.rawFont() == face;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; kept && k < glyphs.size(); ++k) {
            kept = glyphs[k] <= std::numeric_limits<quint16>::max() && positions[k].y() == baseline;
            const float x = float(positions[k].x());
            ascending = ascending && x >= last;
            last = x;
            m_glyphs.push_back(quint16(glyphs[k]));
            m_glyphX.push_back(x);
        }
    }
    if (!kept) {
        m_glyphs.resize(size_t(line.glyphFrom));
        m_glyphX.resize(size_t(line.glyphFrom));
        return;
    }
    line.glyphTo = qsizetype(m_glyphs.size());
    line.shaped = true;
    line.ascending = ascending;
}

TextBlock TextBlock::forTextData(const TextElementData& data)
{
    const double size = data.fontSize > 0 ? data.fontSize : kDefaultFontSize;
    return TextBlock(data.text, ElementFonts::font(data.fontFamily, 1), size);
}

TextBlock TextBlock::frameLabel(const QString& text)
{
    return TextBlock(text, ElementFonts::systemFont(int(kLabelFontSize)), kLabelFontSize);
}

qsizetype TextBlock::cost() const
{
    return qsizetype(sizeof(TextBlock)) + m_text.size() * qsizetype(sizeof(QChar))
        + qsizetype(m_lines.size() * sizeof(Line) + m_glyphs.size() * sizeof(quint16) + m_glyphX.size() * sizeof(float));
}

void TextBlock::draw(
    QPainter& painter, const QRectF& box, TextAlign align, const QColor& color, const QRectF& visible) const
{
    const double lineHeight = m_lineHeight * m_scale;
    if (m_lines.empty() || !(lineHeight > 0))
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
    painter.translate(box.topLeft());
    painter.scale(m_scale, m_scale);
    // Turned, the tint would be drawn antialiased, which Qt does not do the
    // same in every band: such text keeps its glyphs.
    if (painter.worldTransform().type() <= QTransform::TxScale
        && m_font.pixelSize() * std::sqrt(std::abs(painter.deviceTransform().determinant())) < kGreekedEm) {
        drawGreeked(painter, box.width() / m_scale, align, color, from, to);
        painter.restore();
        return;
    }
    painter.setPen(color);
    const QFont font = privateFont(m_font);
    painter.setFont(font);
    // This thread's own engine for the face: engines fill caches while
    // drawing, without locking.
    const QRawFont face = QRawFont::fromFont(font);
    const double width = box.width() / m_scale;
    const double reach = kGlyphReach * m_lineHeight;
    const double left = (visible.left() - box.left()) / m_scale - reach;
    const double right = (visible.right() - box.left()) / m_scale + reach;
    GlyphBatch batch(painter, face);
    double baseline = m_ascent + double(from) * m_lineHeight;
    for (qsizetype i = from; i < to; ++i, baseline += m_lineHeight) {
        const Line& line = m_lines[size_t(i)];
        const double x = lineStart(width, line.width, align);
        if (line.shaped && face.isValid()) {
            auto begin = m_glyphX.begin() + line.glyphFrom;
            auto end = m_glyphX.begin() + line.glyphTo;
            if (line.ascending) {
                begin = std::lower_bound(begin, end, float(left - x));
                end = std::upper_bound(begin, end, float(right - x));
            }
            for (auto it = begin; it != end; ++it) {
                const size_t k = size_t(it - m_glyphX.begin());
                batch.add(m_glyphs[k], QPointF(x + m_glyphX[k], baseline));
            }
        } else if (line.length > 0) {
            // Drawn in turn, after the glyphs of the lines above.
            batch.flush();
            painter.drawText(QPointF(x, baseline), m_text.mid(line.start, line.length));
        }
    }
    batch.flush();
    painter.restore();
}

void TextBlock::drawGreeked(
    QPainter& painter, double width, TextAlign align, const QColor& color, qsizetype from, qsizetype to) const
{
    // In whole pixels, without antialiasing, so that any band draws each
    // pixel alike; the tint makes up for the rounding of the size.
    const QTransform toPixels = painter.worldTransform();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    double baseline = m_ascent + double(from) * m_lineHeight;
    for (qsizetype i = from; i < to; ++i, baseline += m_lineHeight) {
        const Line& line = m_lines[size_t(i)];
        if (line.blank)
            continue;
        const double x = lineStart(width, line.width, align);
        const QRectF exact = toPixels.mapRect(QRectF(x, baseline - m_xHeight, line.width, m_xHeight));
        const QRectF whole = QRectF(QPointF(std::round(exact.left()), std::round(exact.top())),
            QPointF(std::round(exact.right()), std::round(exact.bottom())));
        const QRectF pixels(whole.topLeft(), QSizeF(std::max(1.0, whole.width()), std::max(1.0, whole.height())));
        // Far beyond any device, so that the whole numbers stay in range.
        const QRect drawn = (pixels & QRectF(-kFarPixels, -kFarPixels, 2 * kFarPixels, 2 * kFarPixels)).toRect();
        if (drawn.isEmpty())
            continue;
        QColor tint = color;
        tint.setAlphaF(std::min(1.0,
            color.alphaF() * kGreekedInk * exact.width() * exact.height() / (pixels.width() * pixels.height())));
        painter.fillRect(drawn, tint);
    }
}

} // namespace korvel
