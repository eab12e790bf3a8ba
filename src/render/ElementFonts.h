#pragma once

#include "document/ElementEnums.h"

#include <QFont>
#include <QString>

namespace korvel {

// The faces text elements are drawn in: the named font of each family when
// it is installed, otherwise a bundled face of the same character (and the
// system font for the normal family).
class ElementFonts {
public:
    // The font name each family asks for.
    static QString requestedFamily(FontFamily family);
    // The family actually used.
    static QString resolvedFamily(FontFamily family);
    // A font of the family at a whole number of logical pixels (at least 1).
    static QFont font(FontFamily family, int pixelSize);
    // The system font at a whole number of logical pixels.
    static QFont systemFont(int pixelSize);
};

} // namespace korvel
