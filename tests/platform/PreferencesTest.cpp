/*
 * Checks that the typed reads of Preferences give a value only when the key exists and what it
 * holds fits the type, and that stored values can be read through a second QSettings on the same
 * INI file. Each test gets its own settings from TempSettings.
 */
#include "TempSettings.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(Preferences, MissingKeysReadAsNothing)
{
    test::TempSettings temp;
    Preferences prefs = temp.preferences();
    EXPECT_FALSE(prefs.contains("pref_grid_default"));
    EXPECT_FALSE(prefs.boolValue("pref_grid_default").has_value());
    EXPECT_FALSE(prefs.doubleValue("pref_default_stroke_width").has_value());
    EXPECT_FALSE(prefs.stringValue("ai_backend_url").has_value());
}

TEST(Preferences, ValuesSurviveAReopenedIniFile)
{
    test::TempSettings temp;
    {
        Preferences prefs = temp.preferences();
        prefs.setValue("pref_dark_mode", true);
        prefs.setValue("pref_default_stroke_width", 3.5);
        prefs.setValue("ai_backend_url", "https://example.test");
        // QSettings may keep changes in memory for a while; sync writes them out now.
        temp.settings()->sync();
    }
    QSettings reopened(temp.settings()->fileName(), QSettings::IniFormat);
    Preferences prefs(&reopened);
    EXPECT_EQ(prefs.boolValue("pref_dark_mode"), true);
    EXPECT_EQ(prefs.doubleValue("pref_default_stroke_width"), 3.5);
    EXPECT_EQ(prefs.stringValue("ai_backend_url"), QString("https://example.test"));
}

TEST(Preferences, ValuesOfTheWrongKindReadAsNothing)
{
    test::TempSettings temp;
    Preferences prefs = temp.preferences();
    // The keys exist here, yet text that is no bool or number reads as nothing, not as false or 0.
    prefs.setValue("pref_dark_mode", "maybe");
    prefs.setValue("pref_default_stroke_width", "wide");
    EXPECT_FALSE(prefs.boolValue("pref_dark_mode").has_value());
    EXPECT_FALSE(prefs.doubleValue("pref_default_stroke_width").has_value());
    prefs.remove("pref_dark_mode");
    EXPECT_FALSE(prefs.contains("pref_dark_mode"));
}

} // namespace
} // namespace korvel
