/*
 * Checks, for four font families, which font name is asked for, which one is really used, and that
 * the QFont built from it carries the same choice. The expected result depends on the machine: the
 * named font if the database has it, else the bundled one, else whatever the system supplies.
 */
#include "render/ElementFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ElementFonts, EachFamilyUsesItsNamedFontOrABundledOne)
{
    struct Case {
        FontFamily family;
        const char* named;
        const char* bundled; // empty: the system font stands in
    };
    for (const Case& c : {Case{FontFamily::handDrawn, "Bradley Hand", "Comic Neue"},
             Case{FontFamily::normal, "Helvetica", ""}, Case{FontFamily::monospace, "Menlo", "Inconsolata"},
             Case{FontFamily::serif, "Georgia", "Caladea"}}) {
        EXPECT_EQ(ElementFonts::requestedFamily(c.family), QString::fromLatin1(c.named));
        const QString resolved = ElementFonts::resolvedFamily(c.family);
        if (QFontDatabase::hasFamily(QString::fromLatin1(c.named))) {
            EXPECT_EQ(resolved, QString::fromLatin1(c.named));
        } else if (*c.bundled) {
            EXPECT_EQ(resolved, QString::fromLatin1(c.bundled));
        }
        // Whatever was chosen is a font the database really has.
        EXPECT_TRUE(QFontDatabase::hasFamily(resolved)) << resolved.toStdString();
        const QFont font = ElementFonts::font(c.family, 20);
        EXPECT_EQ(font.pixelSize(), 20);
        // QFontInfo reports the font Qt matched rather than the one requested, so a silent
        // substitution fails here.
        EXPECT_EQ(QFontInfo(font).family(), resolved);
    }
}

} // namespace
} // namespace korvel
