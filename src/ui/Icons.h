#pragma once

#include "ui/Color.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace korvel {

// The interface's icons by the names the views use ("pencil", "doc.text",
// "arrow.uturn.backward", ...), drawn from the bundled SVG icon set and tinted
// when painted.
class Icons {
public:
    Icons() = delete;

    // A null icon for a name the interface does not use. An adaptive tint is
    // resolved at paint time, so the icon follows the appearance.
    static QIcon named(const QString& name, const Color& tint);
    static QIcon named(const QString& name, const QColor& tint);
    // The icon drawn at `size` logical pixels; null for an unknown name.
    static QPixmap pixmap(const QString& name, const QColor& tint, const QSize& size,
                          qreal devicePixelRatio = 1.0);

    static QStringList names();
};

} // namespace korvel
