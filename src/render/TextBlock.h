#pragma once

#include "document/ElementRecords.h"
#include "render/TextBlockAdvances.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace korvel {

// A text laid out the way elements show it: lines break only at line breaks
// in the text, never to fit a width. Sizes are world units. Shaped once, when
// made, and immutable after: drawing reuses the glyphs, so any number of
// threads may draw one block at once.
class TextBlock {
public:
    TextBlock() = default;
    // `fontSize` in logical pixels; the font is set up at a whole pixel size
    // and scaled, so fractional sizes keep their exact proportions.
    TextBlock(const QString& text, const QFont& font, double fontSize);

    // The text of a text element in the font of its family; a size of zero or
    // less falls back to the platform's default of 12.
    static TextBlock forTextData(const TextElementData& data);
    // A frame's label: the system font at 12.
    static TextBlock frameLabel(const QString& text);

    QSizeF naturalSize() const { return m_naturalSize; }
    int lineCount() const { return int(m_lines.size()); }
    // About the bytes the block holds, for the bound of the cache keeping it.
    qsizetype cost() const;

    // Draws the lines from the top of `box`, each aligned within its width;
    // only those that can reach `visible` (the painter's coordinates), so a
    // long text costs the lines in view. Letters too small on the device to
    // tell apart are drawn as the even tint they make.
    void draw(QPainter& painter, const QRectF& box, TextAlign align, const QColor& color, const QRectF& visible) const;

private:
    struct Line {
        qsizetype start = 0; // in the text
        qsizetype length = 0;
        double width = 0; // in font units
        // The line's glyphs in the arrays below; none when the line needs a
        // fallback face or marks placed off the baseline, and is shaped
        // each time it is drawn instead.
        qsizetype glyphFrom = 0;
        qsizetype glyphTo = 0;
        bool shaped = false;
        // Whether the offsets only grow, so the glyphs in view are found
        // by search.
        bool ascending = false;
        // Only white space: nothing to show however small.
        bool blank = true;
    };
    void layOutLine(const QString& text, const QFont& font, const TextBlockAdvances* advances, Line& line);
    void drawGreeked(QPainter& painter, double width, TextAlign align, const QColor& color, qsizetype from,
        qsizetype to) const;

    QString m_text;
    QFont m_font;
    double m_scale = 1;
    double m_ascent = 0;     // in font units
    double m_lineHeight = 0; // in font units
    double m_xHeight = 0;    // in font units
    std::vector<Line> m_lines;
    // Glyphs of the font's own face and their offsets along the baseline
    // from the start of their line, in font units.
    std::vector<quint16> m_glyphs;
    std::vector<float> m_glyphX;
    QSizeF m_naturalSize;
};

} // namespace korvel
