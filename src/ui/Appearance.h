#pragma once

namespace korvel {

// The two looks of the interface; every look that is not dark is light.
enum class Appearance {
    Light,
    Dark,
};

} // namespace korvel
