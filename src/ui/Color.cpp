/*
 * Turns hex text into colours and picks the value that fits the current appearance. Text passes
 * through the digit reader into fromHex, which adaptive uses once for each appearance. The named
 * theme colours are built from these two and returned by reference. Which half is seen is decided
 * only when resolved or current is called, with current asking the shared Theme each time.
 */
#include "ui/Color.h"

#include "ui/Theme.h"

#include <limits>

namespace korvel {

namespace {

// Returns 0 to 15, or -1 for any other character, which the callers use as the end of the number.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number written by the leading hexadecimal digits, optionally after
// "0x"; 0 when there are none. A number too long for 64 bits saturates.
quint64 leadingHexNumber(QStringView text)
{
    qsizetype i = 0;
    // The prefix is skipped only if a hex digit follows it. "0x1F" is read from the 1, while
    // "0xZZ" is read from its first 0 and stops at the x.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')
        && hexDigitValue(text[2]) >= 0)
        i = 2;
    constexpr quint64 max = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        // Above max >> 4, a shift would push the top digit out. The value then sticks at max for
        // the remaining digits, so seventeen F digits still read as white in fromHex.
        value = value > (max >> 4) ? max : (value << 4) | quint64(digit);
    }
    return value;
}

} // namespace

Color::Color(const QColor& both)
    : m_light(both)
    , m_dark(both)
{
}

Color::Color(const QColor& light, const QColor& dark)
    : m_light(light)
    , m_dark(dark)
{
}

Color Color::fromHex(QStringView text)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    const quint64 value = leadingHexNumber(digits);
    // "#F5C542" gives red 245, green 197, blue 66. Short forms are not expanded: "#FFF" is the
    // number 0x000FFF, so red 0, green 15, blue 255.
    return Color(QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)));
}

Color Color::adaptive(QStringView light, QStringView dark)
{
    // fromHex stores the same colour in both halves, so light() serves to take out either one.
    return Color(fromHex(light).light(), fromHex(dark).light());
}

Color Color::clear()
{
    return Color(QColor(Qt::transparent));
}

QColor Color::resolved(Appearance appearance) const
{
    return appearance == Appearance::Dark ? m_dark : m_light;
}

QColor Color::current() const
{
    return resolved(Theme::shared().appearance());
}

QColor Color::current(qreal opacity) const
{
    QColor colour = current();
    // Opacity scales the colour's own alpha: 0.5 at opacity 0.5 becomes 0.25, and a transparent
    // colour stays transparent.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

// Each colour is made once, on first use; function-local statics make that
// safe against concurrent first use.

const Color& Color::themeBackground()
{
    static const Color colour = adaptive(u"#F8F5EF", u"#1C1C1E");
    return colour;
}

const Color& Color::themeSidebar()
{
    static const Color colour = adaptive(u"#F4EFE7", u"#252528");
    return colour;
}

const Color& Color::themePanel()
{
    static const Color colour = adaptive(u"#FBF8F3", u"#2C2C2E");
    return colour;
}

const Color& Color::themeCard()
{
    static const Color colour = adaptive(u"#FEFCF8", u"#323235");
    return colour;
}

const Color& Color::themeCanvas()
{
    static const Color colour = adaptive(u"#FCFAF6", u"#1A1A1C");
    return colour;
}

const Color& Color::themeBorder()
{
    static const Color colour = adaptive(u"#E6DED1", u"#3D3D40");
    return colour;
}

const Color& Color::themeBorderLight()
{
    static const Color colour = adaptive(u"#EFE8DD", u"#3A3A3C");
    return colour;
}

const Color& Color::themeTextPrimary()
{
    static const Color colour = adaptive(u"#24201B", u"#F0EDE8");
    return colour;
}

const Color& Color::themeTextSecondary()
{
    static const Color colour = adaptive(u"#736B63", u"#A8A4A0");
    return colour;
}

const Color& Color::themeTextMuted()
{
    static const Color colour = adaptive(u"#B3AAA0", u"#6B6B6E");
    return colour;
}

const Color& Color::themeAccent()
{
    static const Color colour = fromHex(u"#F5C542");
    return colour;
}

const Color& Color::themeAccentDark()
{
    // The dark value equals themeAccent; only the light one differs.
    static const Color colour = adaptive(u"#DCA814", u"#F5C542");
    return colour;
}

const Color& Color::themeSuccess()
{
    static const Color colour = fromHex(u"#4CAF74");
    return colour;
}

const Color& Color::themeWarning()
{
    static const Color colour = fromHex(u"#F4A63D");
    return colour;
}

const Color& Color::themeDanger()
{
    static const Color colour = fromHex(u"#E85C5C");
    return colour;
}

const Color& Color::themeButtonPrimary()
{
    static const Color colour = adaptive(u"#232323", u"#F0EDE8");
    return colour;
}

} // namespace korvel
