#pragma once

#include <QFont>

namespace korvel {

// `font` with greyscale antialiasing. Text kept in a transparent picture
// cannot be antialiased per colour channel, as the platform may draw it
// straight onto an opaque surface; asking for greyscale on every path keeps
// the kept picture and a direct drawing alike.
inline QFont keptTextFont(QFont font)
{
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace korvel
