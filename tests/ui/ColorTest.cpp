#include "QtPrinters.h"
#include "ui/Color.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ColorFromHex, ReadsRedGreenBlueFromTheLowBitsAndIsAlwaysOpaque)
{
    struct Case {
        const char16_t* text;
        QColor expected;
    };
    const Case cases[] = {
        {u"#FF8000", QColor(255, 128, 0)},
        {u"FF8000", QColor(255, 128, 0)},
        {u"#ff8000", QColor(255, 128, 0)},
        {u"  #1e1e1e\n", QColor(30, 30, 30)},
        {u"\t5A67D8 ", QColor(0x5A, 0x67, 0xD8)},
        {u"0x1E1E1E", QColor(30, 30, 30)},
        {u"#0X1E1E1E", QColor(30, 30, 30)},
        // Only one "#" is dropped; the second stops the digits.
        {u"##FF0000", QColor(0, 0, 0)},
        // No three-digit shorthand: #ABC is the number 0xABC.
        {u"#ABC", QColor(0, 10, 188)},
        // Alpha digits in front are ignored.
        {u"#80FF0000", QColor(255, 0, 0)},
        // Digits stop at the first other character.
        {u"#12G456", QColor(0, 0, 18)},
        {u"#FF0000 trailing", QColor(255, 0, 0)},
        {u"", QColor(0, 0, 0)},
        {u"#", QColor(0, 0, 0)},
        {u"transparent", QColor(0, 0, 0)},
        {u"0x", QColor(0, 0, 0)},
        {u"0xZZ", QColor(0, 0, 0)},
        // Twenty digits overflow 64 bits and saturate rather than wrap.
        {u"#12345678901234567890", QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const Color colour = Color::fromHex(text);
        EXPECT_EQ(colour.light(), c.expected);
        EXPECT_EQ(colour.dark(), c.expected);
        EXPECT_EQ(colour.light().alpha(), 255);
    }
}

TEST(ColorAdaptive, ResolvesEachAppearanceToItsOwnText)
{
    const Color colour = Color::adaptive(u"#F8F5EF", u" #1C1C1E");
    EXPECT_EQ(colour.resolved(Appearance::Light), QColor(0xF8, 0xF5, 0xEF));
    EXPECT_EQ(colour.resolved(Appearance::Dark), QColor(0x1C, 0x1C, 0x1E));
}

TEST(ColorClear, IsFullyTransparent)
{
    EXPECT_EQ(Color::clear().resolved(Appearance::Light).alpha(), 0);
    EXPECT_EQ(Color::clear().resolved(Appearance::Dark).alpha(), 0);
}

} // namespace
} // namespace korvel
