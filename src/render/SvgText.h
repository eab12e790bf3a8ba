#pragma once

#include <QString>

namespace korvel {

// Text pieces of the SVG export.
class SvgText {
public:
    // The shortest text that reads back as the same double, always with a
    // fraction or an exponent: "20.0", "0.5", "-3.25", "1e-05", "1e+16".
    // Magnitudes below 0.0001 and from 2^53 up take the exponent form.
    static QString number(double value);

    // A value for a double-quoted attribute: "&", "<", ">" and the quotation
    // mark become entities; characters XML 1.0 forbids are dropped.
    static QString attribute(const QString& value);

    // Element content: "&", "<" and ">" become entities, in that order;
    // quotes and line breaks stay; characters XML 1.0 forbids are dropped.
    static QString content(const QString& text);

    // Whether XML 1.0 allows the character (a lone surrogate is not allowed).
    static bool isXmlCharacter(char32_t c);
};

} // namespace korvel
