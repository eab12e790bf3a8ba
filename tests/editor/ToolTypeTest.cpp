/*
 * Checks that the tools, their numbers and their text names stay in step, and that a name is
 * parsed only when it matches exactly.
 */
#include "editor/ToolType.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// A tool's enum value is also its position, from 0 for lock to 11 for eraser, so reordering one
// without the other fails here.
TEST(ToolType, TwelveToolsInToolbarOrderWithTheirRawValues)
{
    const QStringList expected{"lock",  "hand", "select",   "rectangle", "diamond", "ellipse",
                               "arrow", "line", "freedraw", "text",      "image",   "eraser"};
    const QList<ToolType>& tools = allToolTypes();
    ASSERT_EQ(tools.size(), expected.size());
    for (qsizetype i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(static_cast<qsizetype>(tools[i]), i);
        EXPECT_EQ(rawValue(tools[i]), expected[i]);
        EXPECT_EQ(toolTypeFromRawValue(expected[i]), tools[i]);
    }
}

TEST(ToolType, ParsingIsExact)
{
    for (const char* text : {"Freedraw", " freedraw", "freedraw ", "FREEDRAW", "", "pen"})
        EXPECT_FALSE(toolTypeFromRawValue(QString::fromLatin1(text)).has_value()) << text;
}

} // namespace
} // namespace korvel
