/*
 * Writes numbers and strings as text for XML. Both string functions first drop characters through
 * withoutForbidden, which relies on isXmlCharacter, and then escape what remains. Nothing is kept
 * between calls.
 */
#include "render/SvgText.h"

#include <charconv>
#include <cmath>

namespace korvel {

namespace {

// The characters XML 1.0 admits, with surrogate pairs read as one.
QString withoutForbidden(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair always encodes 0x10000 to 0x10FFFF, all of it allowed, so it passes
        // unchecked; a lone half goes to isXmlCharacter and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(c);
            result.append(text[++i]);
        } else if (SvgText::isXmlCharacter(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

} // namespace

bool SvgText::isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString SvgText::number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero is kept out of the small range, so it prints as "0.0" rather than with an exponent.
    const bool exponent = (magnitude != 0 && magnitude < 1e-4) || magnitude >= 9007199254740992.0;
    // Without a precision, to_chars writes the fewest digits that read back exactly, whatever the
    // locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
        exponent ? std::chars_format::scientific : std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!exponent && !text.contains(u'.'))
        text.append(QStringLiteral(".0"));
    return text;
}

QString SvgText::attribute(const QString& value)
{
    QString text = withoutForbidden(value);
    // Ampersands go first, or those in the entities added below would be escaped again.
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return text;
}

QString SvgText::content(const QString& text)
{
    QString result = withoutForbidden(text);
    result.replace(u'&', QStringLiteral("&amp;"));
    result.replace(u'<', QStringLiteral("&lt;"));
    result.replace(u'>', QStringLiteral("&gt;"));
    return result;
}

} // namespace korvel
