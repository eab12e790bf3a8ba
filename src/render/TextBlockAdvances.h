#pragma once

#include <QFont>
#include <QTextLayout>
#include <QStringView>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

// Where Qt's shaping puts the glyphs of a face's printable ASCII characters,
// as the advance of each character by the one after it: measured once per
// face and pixel size from Qt's own layout of every pair, then checked
// against Qt's layout of a long mixed line. Lines of those characters then
// lay out from the table, to the same glyphs and offsets, at a fraction of
// the cost of shaping them, which for a drawing of megabytes of text is
// most of the time it takes to open.
class TextBlockAdvances {
public:
    // The table of `font` (set up at a pixel size); none when some glyph
    // comes from another face or the check finds that Qt's shaping of the
    // face is not pair by pair. Safe from any thread.
    static std::shared_ptr<const TextBlockAdvances> forFont(const QFont& font);

    // Lays out the whole of `layout` as a block's line: one line, never
    // wrapped, its trailing spaces counted in its width.
    static QTextLine layOutLine(QTextLayout& layout);

    // Appends the glyphs of `line` and their offsets along the baseline, and
    // gives its width; nothing, and nothing appended, when a character is
    // not in the table or two join into one glyph.
    std::optional<double> layOut(QStringView line, std::vector<quint16>& glyphs, std::vector<float>& offsets) const;

private:
    static constexpr int kFirst = 0x20;
    static constexpr int kCount = 0x7f - kFirst;

    static std::shared_ptr<const TextBlockAdvances> measure(const QFont& font);
    bool matchesLayoutOf(const QString& line, const QFont& font) const;

    quint16 m_glyph[kCount] = {};
    // By the character and the one after it; the last, by the character.
    std::vector<double> m_advance = std::vector<double>(size_t(kCount) * kCount);
    double m_lastAdvance[kCount] = {};
    std::bitset<size_t(kCount) * kCount> m_joined;
};

} // namespace korvel
