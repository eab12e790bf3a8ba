#pragma once

#include "ui/CachedPicture.h"

#include <QColor>
#include <QLabel>

namespace korvel {

// A one-line plain-text label without margin or indent that keeps its drawn
// pixels and paints by copying them. It lies over the canvas, which paints
// it again at every pan step; its text is shaped and drawn only when the
// text, font, colour, alignment or size change.
class KeptLabel : public QLabel {
    Q_OBJECT
public:
    explicit KeptLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QString text;
        QFont font;
        QColor ink;
        int flags;
        QRect area;
        bool operator==(const Look&) const = default;
    };

    CachedPicture<Look> m_picture;
};

} // namespace korvel
