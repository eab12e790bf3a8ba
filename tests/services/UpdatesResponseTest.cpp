/*
 * Pins down which reply bodies UpdatesResponse::decode accepts and what it makes of them. A table
 * of bodies checks only whether a value comes back, and a second test compares one full feed field
 * by field.
 */
#include "services/UpdatesResponse.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(UpdatesResponseTest, StrictDecoding)
{
    struct Case {
        const char* body;
        bool ok;
    };
    // One bad entry refuses the whole body: a complete item followed by 3 gives no value, not a
    // list of one. For url and latestId a null counts as absent, while a 5 is still refused.
    const Case cases[] = {
        {R"({"updates":[]})", true},
        {R"({"updates":[],"latestId":null,"other":5})", true},
        {R"({"latestId":"a"})", false},
        {R"({"updates":null})", false},
        {R"({"updates":{}})", false},
        {R"({"updates":[{"id":"a","body":"b","date":"d","type":"fix"}]})", false},
        {R"({"updates":[{"id":"a","title":null,"body":"b","date":"d","type":"fix"}]})", false},
        {R"({"updates":[{"id":"a","title":5,"body":"b","date":"d","type":"fix"}]})", false},
        {R"({"updates":[{"id":"a","title":"t","body":"b","date":"d","type":"fix","url":null}]})", true},
        {R"({"updates":[{"id":"a","title":"t","body":"b","date":"d","type":"fix"}]})", true},
        {R"({"updates":[{"id":"a","title":"t","body":"b","date":"d","type":"fix","url":5}]})", false},
        {R"({"updates":[{"id":"a","title":"t","body":"b","date":"d","type":"fix"}, 3]})", false},
        {R"({"updates":[],"latestId":5})", false},
        {R"([{"updates":[]}])", false},
        {"", false},
        {"<html>", false},
    };
    // The body is streamed because all rows fail on this same line.
    for (const Case& c : cases)
        EXPECT_EQ(UpdatesResponse::decode(c.body).has_value(), c.ok) << c.body;
}

TEST(UpdatesResponseTest, FieldsAndOrderAreKept)
{
    const std::optional<UpdatesResponse> response = UpdatesResponse::decode(
        R"({"latestId":"n2","updates":[
            {"id":"n2","title":"Dark mode","body":"B","date":"yesterday","type":"feature","url":"https://x.test/a"},
            {"id":"n1","title":"T","body":"","date":"2026-01-02","type":"Fix"}]})");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->latestId, "n2");
    ASSERT_EQ(response->updates.size(), 2);
    // date and type are kept as plain text: "yesterday" is accepted here, and "Fix" below keeps
    // its capital.
    EXPECT_EQ(response->updates[0],
              (UpdateItem{"n2", "Dark mode", "B", "yesterday", "feature", QStringLiteral("https://x.test/a")}));
    EXPECT_EQ(response->updates[1], (UpdateItem{"n1", "T", "", "2026-01-02", "Fix", std::nullopt}));
}

} // namespace
} // namespace korvel
