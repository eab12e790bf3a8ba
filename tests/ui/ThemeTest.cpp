/*
 * Checks the theme from its colours up to the running application. The first tests resolve colours
 * and classify palettes without changing anything shared; the ThemeSwitch tests install palettes
 * for the whole application, and their fixture puts the old one back. The rest compares the fixed
 * colour lists and the accent gradient with their expected values.
 */
#include "QtPrinters.h"
#include "ui/Color.h"
#include "ui/Theme.h"
#include "ui/ThemePalette.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korvel {
namespace {

QColor hex(const char* text)
{
    return QColor(QString::fromLatin1(text));
}

TEST(ThemeColors, ResolveToTheirLightAndDarkValues)
{
    struct Case {
        const char* name;
        const Color& colour;
        const char* light;
        const char* dark;
    };
    // A colour need not differ between appearances: accent and danger are the same in both, while
    // accentDark is darker than accent in light alone.
    const Case cases[] = {
        {"background", Color::themeBackground(), "#F8F5EF", "#1C1C1E"},
        {"textPrimary", Color::themeTextPrimary(), "#24201B", "#F0EDE8"},
        {"borderLight", Color::themeBorderLight(), "#EFE8DD", "#3A3A3C"},
        {"accent", Color::themeAccent(), "#F5C542", "#F5C542"},
        {"accentDark", Color::themeAccentDark(), "#DCA814", "#F5C542"},
        {"danger", Color::themeDanger(), "#E85C5C", "#E85C5C"},
        {"buttonPrimary", Color::themeButtonPrimary(), "#232323", "#F0EDE8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.resolved(Appearance::Light), hex(c.light));
        EXPECT_EQ(c.colour.resolved(Appearance::Dark), hex(c.dark));
    }
}

TEST(ThemeAppearance, FollowsTheDarknessOfThePaletteWindowColour)
{
    struct Case {
        const char* window;
        Appearance expected;
    };
    // The samples lie well to either side, with nothing between #303030 and #EFEFEF, so the exact
    // turning point is left open.
    const Case cases[] = {
        {"#1C1C1E", Appearance::Dark},
        {"#000000", Appearance::Dark},
        {"#303030", Appearance::Dark},
        {"#EFEFEF", Appearance::Light},
        {"#F8F5EF", Appearance::Light},
        {"#FFFFFF", Appearance::Light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QPalette palette;
        // Just the window colour is set, since the decision has to rest on it.
        palette.setColor(QPalette::Window, hex(c.window));
        EXPECT_EQ(Theme::appearanceOf(palette), c.expected);
    }
}

class ThemeSwitch : public ::testing::Test {
protected:
    // The application's palette outlives a test, so it is saved before each one and restored even
    // after a failed assertion.
    ThemeSwitch() : m_saved(QApplication::palette()) {}
    ~ThemeSwitch() override { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST_F(ThemeSwitch, SwapsTheApplicationPaletteAndNotifiesOnlyOnChange)
{
    // The theme object is the test's own, but the palette it installs is the application's.
    Theme theme(Appearance::Light);
    QSignalSpy changed(&theme, &Theme::appearanceChanged);

    theme.setAppearance(Appearance::Dark);
    EXPECT_EQ(theme.appearance(), Appearance::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), hex("#1C1C1E"));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), hex("#F0EDE8"));
    EXPECT_EQ(Theme::appearanceOf(QApplication::palette()), Appearance::Dark);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<Appearance>(), Appearance::Dark);

    // Setting the current appearance again must not notify, so the count stays at one; going back
    // to light below makes it two.
    theme.setAppearance(Appearance::Dark);
    EXPECT_EQ(changed.count(), 1);

    theme.setAppearance(Appearance::Light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), hex("#F8F5EF"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), hex("#24201B"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ThemeSwitch, ForcingLightInstallsTheLightPaletteOverADarkSystemOne)
{
    QPalette system;
    // The system's palette is dark although the theme is created as light, so the two disagree
    // from the start.
    system.setColor(QPalette::Window, hex("#202020"));
    QApplication::setPalette(system);
    Theme theme(Appearance::Light);

    // For the theme this is no change, yet the palette must still be installed. Returning early on
    // an equal appearance would leave #202020 in place.
    theme.setAppearance(Appearance::Light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), hex("#F8F5EF"));
}

TEST(ThemePalette, HoldsSixDistinctEntriesPerListWithTheirHexColour)
{
    const struct {
        const char* name;
        const QList<ThemePalette::Entry>& entries;
        const char* first;
        const char* last;
    } lists[] = {
        {"canvas", ThemePalette::canvasColors(), "#FCFAF6", "#F3EEDB"},
        {"stroke", ThemePalette::strokeColors(), "#232323", "#A855F7"},
        {"fill", ThemePalette::fillColors(), "transparent", "#F3EEFF"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        // The loop cannot go on with a wrong size, because first() and last() need a list that is
        // not empty.
        ASSERT_EQ(list.entries.size(), 6);
        EXPECT_EQ(list.entries.first().text, QLatin1String(list.first));
        EXPECT_EQ(list.entries.last().text, QLatin1String(list.last));
        // A set drops repeats, so six texts at the end mean that all six entries differ.
        QSet<QString> texts;
        for (const ThemePalette::Entry& entry : list.entries) {
            texts.insert(entry.text);
            // The word "transparent" has no hex digits to parse, so it is compared with the clear
            // colour.
            if (entry.text == QLatin1String("transparent"))
                EXPECT_EQ(entry.color, Color::clear());
            else
                EXPECT_EQ(entry.color, Color::fromHex(entry.text)) << entry.text.toStdString();
        }
        EXPECT_EQ(texts.size(), 6);
    }
}

TEST(ThemePalette, TextsKeepTheirUpperCaseDigits)
{
    // The text itself is compared, because a parsed colour would be equal for lower-case digits as
    // well.
    EXPECT_EQ(ThemePalette::strokeColors().at(1).text, QLatin1String("#D9534F"));
    EXPECT_EQ(ThemePalette::canvasColors().at(4).text, QLatin1String("#FFFFFF"));
}

TEST(ThemePalette, AccentGradientRunsCornerToCornerOfWhatItFills)
{
    const QLinearGradient& gradient = ThemePalette::accentGradient();
    // In object mode the coordinates are fractions of the filled shape, so (0,0) to (1,1) runs
    // from its top left to its bottom right at any size.
    EXPECT_EQ(gradient.coordinateMode(), QGradient::ObjectMode);
    EXPECT_EQ(gradient.start(), QPointF(0, 0));
    EXPECT_EQ(gradient.finalStop(), QPointF(1, 1));
    const QGradientStops stops = gradient.stops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops.first(), QGradientStop(0.0, hex("#FFD24D")));
    EXPECT_EQ(stops.last(), QGradientStop(1.0, hex("#F5B700")));
}

} // namespace
} // namespace korvel
