#include "render/ElementRenderer.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ColorFromHex, ReadsTheRendererColourForms)
{
    struct Case {
        QString text;
        int r, g, b, a;
    };
    const QList<Case> cases{
        {"#1e1e1e", 30, 30, 30, 255},
        {"#fff", 0, 0, 0, 255},                // five characters or fewer: black
        {"#ff000080", 0, 0, 0x80, 0xff},       // eight digits are AARRGGBB
        {"80ff0000", 0xff, 0, 0, 0x80},
        {"1234567", 0x23, 0x45, 0x67, 255},    // low 24 bits of seven digits
        {" transparent", 0, 0, 0, 255},        // only the exact word is clear
        {"transparent", 0, 0, 0, 0},
        {"  #A0B0C0\n", 0xa0, 0xb0, 0xc0, 255}, // trimmed first
        {"#12zz56", 0, 0, 0x12, 255},          // scanning stops at the first non-digit
        {"#zzzzzz", 0, 0, 0, 255},             // no digit: zero
        {"#zzzzzzzz", 0, 0, 0, 0},
        {"0x1e1e1e", 0x1e, 0x1e, 0x1e, 0},     // "0x" is skipped; eight characters take alpha
        {"#ffffffffffffffffff", 255, 255, 255, 255}, // too many digits saturate
        {"", 0, 0, 0, 255},
        {"#", 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QColor color = ElementRenderer::colorFromHex(c.text);
        EXPECT_EQ(color.red(), c.r);
        EXPECT_EQ(color.green(), c.g);
        EXPECT_EQ(color.blue(), c.b);
        EXPECT_EQ(color.alpha(), c.a);
    }
}

TEST(ColorFromHex, CountsCharactersNotCodeUnits)
{
    // "é" written as e plus a combining accent is one character: five in
    // all, so the text reads as black rather than as a colour.
    EXPECT_EQ(ElementRenderer::colorFromHex(QString::fromUtf8("#1234e\u0301")), QColor(0, 0, 0));
    EXPECT_EQ(ElementRenderer::colorFromHex(QString::fromUtf8("#12345e\u0301")), QColor(0x12, 0x34, 0x5e));
}

} // namespace
} // namespace korvel
