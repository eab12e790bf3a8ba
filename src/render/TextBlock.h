#pragma once

#include "document/ElementRecords.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace korvel {

// A text laid out the way elements show it: lines break only at line breaks
// in the text, never to fit a width. Sizes are world units.
class TextBlock {
public:
    TextBlock() = default;
    // `fontSize` in logical pixels; the font is set up at a whole pixel size
    // and scaled, so fractional sizes keep their exact proportions.
    TextBlock(const QString& text, const QFont& font, double fontSize);

    // The text of a text element in the font of its family; a size of zero or
    // less falls back to the platform's default of 12.
    static TextBlock forTextData(const TextElementData& data);

    QSizeF naturalSize() const { return m_naturalSize; }
    int lineCount() const { return int(m_lines.size()); }

    // Draws the lines from the top of `box`, each aligned within its width;
    // only those that can reach `visible` (the painter's coordinates), so a
    // long text costs the lines in view.
    void draw(QPainter& painter, const QRectF& box, TextAlign align, const QColor& color, const QRectF& visible) const;

private:
    struct Line {
        QString text;
        double width = 0; // in font units
    };
    QFont m_font;
    double m_scale = 1;
    double m_ascent = 0;     // in font units
    double m_lineHeight = 0; // in font units
    QList<Line> m_lines;
    QSizeF m_naturalSize;
};

} // namespace korvel
