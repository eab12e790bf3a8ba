#pragma once

#include "ui/Color.h"

#include <QFont>
#include <QLabel>

namespace korvel {

// A label that shows its text literally (server and user texts must never
// render as rich text), in the system font at a pixel size and weight, in an
// interface colour resolved for the current appearance.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    PlainLabel(const QString& text, int pixelSize, QFont::Weight weight, const Color& colour,
               QWidget* parent = nullptr);
};

} // namespace korvel
