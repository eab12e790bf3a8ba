#pragma once

#include <QString>
#include <optional>

namespace korvel {

// The id token's expiry as the keychain holds it: seconds since 1970 UTC as
// decimal text.
namespace TokenExpiry {

// `seconds` when it is a finite instant between the years 1 and 9999;
// anything else ("nan", "inf", 1e308) counts as no expiry.
std::optional<double> usable(double seconds);
// The shortest decimal text that reads back to the same value, never in
// exponent form; an integral value ends in ".0" ("1700000000.0").
QString format(double seconds);
// Text that reads wholly as a decimal number (C locale, no spaces), and
// whose value is usable.
std::optional<double> parse(const QString& text);

} // namespace TokenExpiry

} // namespace korvel
