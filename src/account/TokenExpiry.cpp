/*
 * Converts an expiry between number and text with the charconv functions, which ignore the locale.
 * parse() ends in the range check of usable(); format() writes its number unchecked.
 */
#include "account/TokenExpiry.h"

#include <charconv>
#include <cmath>

namespace korvel::TokenExpiry {

namespace {
// 0001-01-01 and 9999-12-31T23:59:59 UTC.
constexpr double earliest = -62135596800.0;
constexpr double latest = 253402300799.0;
} // namespace

std::optional<double> usable(double seconds)
{
    if (!std::isfinite(seconds) || seconds < earliest || seconds > latest)
        return std::nullopt;
    return seconds;
}

QString format(double seconds)
{
    // Even the longest shortest-form double in fixed notation stays under 340 characters (1e308
    // has 309 digits), so the buffer cannot run out.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

std::optional<double> parse(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    // from_chars stops at the first character it cannot use: "12x" reads as 12 with `end` at the
    // x, and is refused here.
    if (error != std::errc() || end != bytes.constData() + bytes.size() || bytes.isEmpty())
        return std::nullopt;
    return usable(value);
}

} // namespace korvel::TokenExpiry
