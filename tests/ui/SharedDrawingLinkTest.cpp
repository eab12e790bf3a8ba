/*
 * Runs a table of links through sharedDrawingId() and compares the id it returns, or its absence,
 * with the expected one.
 */
#include "QtPrinters.h"
#include "ui/SharedDrawingLink.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(SharedDrawingLinkTest, TakesTheFirstIdOfAnOpenLinkWrittenExactly)
{
    // Escapes are decoded, so a%2Fb%3Fc%23d gives a/b?c#d, but a plus sign stays a plus sign.
    // Scheme, host and parameter name must match in case too. The first id decides even when it is
    // empty: "id=&id=s2" gives nothing, not s2. A bare space makes the link invalid.
    const struct {
        const char* link;
        std::optional<QString> id;
    } cases[] = {
        {"korvel://open?id=s1", QStringLiteral("s1")},
        {"korvel://open/?x=1&id=s1", QStringLiteral("s1")},
        {"korvel://open?id=a%2Fb%3Fc%23d", QStringLiteral("a/b?c#d")},
        {"korvel://open?id=a+b", QStringLiteral("a+b")},
        {"korvel://open?id=%C3%A9", QStringLiteral("é")},
        {"korvel://open?id=first&id=second", QStringLiteral("first")},
        {"korvel://open?id=..", QStringLiteral("..")},
        {"KORVEL://open?id=s1", std::nullopt},
        {"korvel://OPEN?id=s1", std::nullopt},
        {"korvel://Open?id=s1", std::nullopt},
        {"korvel://opener?id=s1", std::nullopt},
        {"korvel://auth/callback?id=s1", std::nullopt},
        {"korvel:open?id=s1", std::nullopt},
        {"https://open?id=s1", std::nullopt},
        {"korvel://open", std::nullopt},
        {"korvel://open?id", std::nullopt},
        {"korvel://open?id=", std::nullopt},
        {"korvel://open?id=&id=s2", std::nullopt},
        {"korvel://open?ID=s1", std::nullopt},
        {"korvel://open?id=a b", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sharedDrawingId(QString::fromUtf8(c.link)), c.id) << c.link;
}

} // namespace
} // namespace korvel
