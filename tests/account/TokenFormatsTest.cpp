/*
 * Checks how token expiry times are written and parsed as text, and how claims are read out of
 * JSON Web Tokens. Expiries go both ways: the formatted text must be exact and must parse back to
 * the same double. For tokens, the tests build one with FakeAccount, then cut it at its dots and
 * reassemble it to find which shapes are still readable. Input that can't be used gives an empty
 * optional, not a default value.
 */
#include "FakeAccount.h"
#include "account/JsonWebToken.h"
#include "account/TokenExpiry.h"

#include <gtest/gtest.h>
#include <limits>

namespace korvel {
namespace {

TEST(TokenExpiry, FormatsShortestFixedTextThatReadsBack)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {1700000000.0, "1700000000.0"},
        {1700000000.5, "1700000000.5"},
        {1700000000.123456, "1700000000.123456"},
        {0.0, "0.0"},
        {-5.25, "-5.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TokenExpiry::format(c.seconds), QString::fromLatin1(c.text));
        // Compared for equality, not nearness, so the text has to carry enough digits to give back
        // the identical double.
        EXPECT_EQ(TokenExpiry::parse(QString::fromLatin1(c.text)), c.seconds) << c.text;
    }
}

TEST(TokenExpiry, OnlyWholeFiniteNumbersParse)
{
    // 1e308 is a finite double and well-formed, yet it is refused, so parsing applies a range as
    // well as a syntax. 1e400 doesn't fit a double at all.
    for (const char* text : {"", "abc", " 1700000000", "1700000000 ", "1700000000abc", "0x10", "nan", "inf",
                             "-inf", "1e308", "1e400", "1,5"})
        EXPECT_FALSE(TokenExpiry::parse(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(TokenExpiry::parse("1.7e9"), 1.7e9);
    EXPECT_FALSE(TokenExpiry::usable(std::numeric_limits<double>::quiet_NaN()).has_value());
}

QString piecesAround(const QString& payloadPiece)
{
    return "head." + payloadPiece + ".sig";
}

TEST(JsonWebToken, PayloadReadsTheSecondNonEmptyPiece)
{
    const QString good = test::FakeAccount::jwt({{"exp", 1700000000}, {"email", "ann@example.com"}});
    // Field 1 counts from zero: "a.b.c" gives "b".
    const QString payload = good.section('.', 1, 1);
    const struct {
        QString token;
        bool readable;
    } cases[] = {
        {good, true},
        {"head." + payload, true},
        // Two dots in a row: the piece after them is the payload.
        {"head.." + payload + ".sig", true},
        {"nodots", false},
        // One piece remains once the empty one is dropped.
        {"." + payload, false},
        {piecesAround("!!!!"), false},
        // A remainder of one gets three "=" and cannot decode.
        {piecesAround("QUJDR"), false},
        // Decodes, but to an array, or to text that is no JSON.
        {piecesAround("WzFd"), false},
        {piecesAround("bm90IGpzb24"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonWebToken::payload(c.token).has_value(), c.readable) << c.token.toStdString();
}

TEST(JsonWebToken, ClaimsReadOnlyTheirTypes)
{
    using test::FakeAccount;
    EXPECT_EQ(JsonWebToken::expiry(FakeAccount::jwt({{"exp", 1700000000}})), 1700000000.0);
    EXPECT_EQ(JsonWebToken::expiry(FakeAccount::jwt({{"exp", 1700000000.5}})), 1700000000.5);
    // A number inside quotes is not converted, and in the next check a real number outside the
    // accepted range is dropped just like a missing claim.
    EXPECT_FALSE(JsonWebToken::expiry(FakeAccount::jwt({{"exp", "1700000000"}})).has_value());
    EXPECT_FALSE(JsonWebToken::expiry(FakeAccount::jwt({{"exp", 1e308}})).has_value());
    EXPECT_FALSE(JsonWebToken::expiry(FakeAccount::jwt({})).has_value());
    EXPECT_FALSE(JsonWebToken::expiry("garbage").has_value());
    EXPECT_EQ(JsonWebToken::emailClaim(FakeAccount::jwt({{"email", "ann@example.com"}})),
              QStringLiteral("ann@example.com"));
    EXPECT_FALSE(JsonWebToken::emailClaim(FakeAccount::jwt({{"email", 5}})).has_value());
}

} // namespace
} // namespace korvel
