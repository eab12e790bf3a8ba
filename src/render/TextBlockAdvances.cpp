/*
 * Lays out a line by adding up stored advances, one for each ordered pair of neighbouring
 * characters, in place of shaping it. The numbers come from Qt itself: every two-character string
 * is laid out once for a font, and the finished table must then reproduce Qt's layout of a long
 * mixed line exactly or it is dropped. Measuring and checking go through the same line setup, so
 * their figures can be compared. Results are shared by font key in a map behind a mutex, and a
 * table is no longer changed once it has been handed out.
 */
#include "render/TextBlockAdvances.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <limits>
#include <random>

namespace korvel {

namespace {

// Faces and sizes whose tables are kept: each holds about 70 KB.
constexpr qsizetype kKeptTables = 64;
// Characters of the line the table is checked against.
constexpr int kCheckedLength = 4096;

// A line as Qt lays it out for a text block.
struct Laid {
    std::vector<quint32> glyphs;
    std::vector<double> offsets;
    double width = 0;
    bool ownFace = true;
};

Laid laidOutByQt(const QString& text, const QFont& font, const QRawFont& face)
{
    Laid laid;
    QTextLayout layout(text, font);
    const QTextLine line = TextBlockAdvances::layOutLine(layout);
    if (!line.isValid())
        return laid;
    laid.width = line.naturalTextWidth();
    for (const QGlyphRun& run : line.glyphRuns()) {
        // One run from another face clears the flag for the whole text.
        laid.ownFace = laid.ownFace && run.rawFont() == face;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            laid.glyphs.push_back(glyphs[k]);
            laid.offsets.push_back(positions[k].x());
        }
    }
    return laid;
}

QMutex tablesMutex;
QHash<QString, std::shared_ptr<const TextBlockAdvances>> tables;

} // namespace

// The returned line reads from `layout`, so the caller must keep that object alive while using it.
QTextLine TextBlockAdvances::layOutLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Without this flag a pair ending in a space would measure too narrow, and the space's last
    // advance would come out wrong.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

std::shared_ptr<const TextBlockAdvances> TextBlockAdvances::forFont(const QFont& font)
{
    const QString key = font.key();
    // Held while measuring: the threads laying out texts of one face all
    // need the same table, made once.
    QMutexLocker lock(&tablesMutex);
    // A null found here is an answer too: the font was measured before and refused, and is not
    // measured again.
    if (const auto found = tables.constFind(key); found != tables.cend())
        return *found;
    // Nothing is evicted. Once 64 keys are held, refused fonts included, a new font gets null
    // without being measured.
    if (tables.size() >= kKeptTables)
        return nullptr;
    auto table = measure(font);
    tables.insert(key, table);
    return table;
}

std::shared_ptr<const TextBlockAdvances> TextBlockAdvances::measure(const QFont& font)
{
    const QRawFont face = QRawFont::fromFont(font);
    if (!face.isValid())
        return nullptr;
    auto table = std::make_shared<TextBlockAdvances>();
    std::bitset<kCount> seen;
    for (int a = 0; a < kCount; ++a)
        for (int b = 0; b < kCount; ++b) {
            const QString pair = QString(QChar(kFirst + a)) + QChar(kFirst + b);
            const Laid laid = laidOutByQt(pair, font, face);
            if (!laid.ownFace)
                return nullptr;
            // Row by first character, column by second: 'A' (33) before 'V' (54) is at 33 * 95 +
            // 54 = 3189.
            const size_t at = size_t(a) * kCount + size_t(b);
            if (laid.glyphs.size() != 2) {
                // The pair gets no advance, so layOut must refuse any line holding it.
                table->m_joined.set(at);
                continue;
            }
            for (const auto& [c, glyph] : {std::pair{a, laid.glyphs[0]}, std::pair{b, laid.glyphs[1]}}) {
                // One glyph is kept per character, so a face that changes a glyph with its
                // neighbour cannot be tabled.
                if (glyph > std::numeric_limits<quint16>::max() || (seen[size_t(c)] && table->m_glyph[c] != glyph))
                    return nullptr;
                table->m_glyph[c] = quint16(glyph);
                seen.set(size_t(c));
            }
            // layOut starts every line at zero, which is right only if the first glyph sits there.
            if (laid.offsets[0] != 0)
                return nullptr;
            // With offsets 0 and 7.5 and a width of 16, the pair advances 7.5 and the second
            // character, when last, 8.5.
            table->m_advance[at] = laid.offsets[1];
            table->m_lastAdvance[b] = laid.width - laid.offsets[1];
        }
    // A character that joined in every pair has no glyph of its own to store.
    if (!seen.all())
        return nullptr;
    // A line of every kind of neighbour, joined pairs left out: shaping that
    // looks further than the next character shows here.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> pick(0, kCount - 1);
    QString check;
    int previous = pick(random);
    check.append(QChar(kFirst + previous));
    while (check.size() < kCheckedLength) {
        const int next = pick(random);
        if (table->m_joined[size_t(previous) * kCount + size_t(next)])
            continue;
        check.append(QChar(kFirst + next));
        previous = next;
    }
    return table->matchesLayoutOf(check, font) ? table : nullptr;
}

// Widths must be equal as doubles, without tolerance; offsets are compared as floats, the
// precision layOut stores.
bool TextBlockAdvances::matchesLayoutOf(const QString& line, const QFont& font) const
{
    const Laid laid = laidOutByQt(line, font, QRawFont::fromFont(font));
    std::vector<quint16> glyphs;
    std::vector<float> offsets;
    const auto width = layOut(line, glyphs, offsets);
    if (!laid.ownFace || !width || *width != laid.width || laid.glyphs.size() != glyphs.size())
        return false;
    for (size_t k = 0; k < glyphs.size(); ++k)
        if (laid.glyphs[k] != glyphs[k] || float(laid.offsets[k]) != offsets[k])
            return false;
    return true;
}

// Both arrays must have the same length on entry, as one starting index serves to roll back both.
// An empty line appends nothing and has width 0.
std::optional<double> TextBlockAdvances::layOut(
    QStringView line, std::vector<quint16>& glyphs, std::vector<float>& offsets) const
{
    const size_t from = glyphs.size();
    double x = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const int c = line[i].unicode() - kFirst;
        const int next = i + 1 < line.size() ? line[i + 1].unicode() - kFirst : -1;
        const bool last = i + 1 == line.size();
        // Testing `last` first keeps the -1 of a missing neighbour from being used as an index.
        if (c < 0 || c >= kCount || (!last && (next < 0 || next >= kCount || m_joined[size_t(c) * kCount + size_t(next)]))) {
            glyphs.resize(from);
            offsets.resize(from);
            return std::nullopt;
        }
        glyphs.push_back(m_glyph[c]);
        offsets.push_back(float(x));
        // The sum stays in double, so float rounding does not build up. Advances 7 and 6 and a
        // last advance of 8 give offsets 0, 7, 13 and width 21.
        x += last ? m_lastAdvance[c] : m_advance[size_t(c) * kCount + size_t(next)];
    }
    return x;
}

} // namespace korvel
