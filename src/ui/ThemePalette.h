#pragma once

#include "ui/Color.h"

#include <QLinearGradient>
#include <QList>
#include <QString>

namespace korvel {

// The colours the properties panel offers. Each entry's text is what is
// written into the drawing (canvas background, stroke or fill colour) and
// identifies the entry; its colour is what the swatch shows.
class ThemePalette {
public:
    struct Entry {
        QString text;
        Color color;
    };

    ThemePalette() = delete;

    static const QList<Entry>& canvasColors();
    static const QList<Entry>& strokeColors();
    static const QList<Entry>& fillColors();
    // Fills the prominent buttons, from the top-leading to the
    // bottom-trailing corner of the shape it fills.
    static const QLinearGradient& accentGradient();
};

} // namespace korvel
