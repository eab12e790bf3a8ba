#pragma once

#include "ui/CachedPicture.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

namespace korvel {

// The drawing's name in the title bar, with a small pencil after it; a
// press starts renaming.
class NameButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit NameButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The name's width in the button's font. The button lies over the
    // canvas and is painted at every pan step; measuring shapes the text.
    int textWidth() const;

    // Everything the pixels depend on, colours resolved.
    struct Look {
        QString text;
        QFont font;
        QColor ink;
        QColor pencil;
        bool down;
        bool operator==(const Look&) const = default;
    };
    void paintLook(QPainter& painter, const Look& look) const;

    // The button lies over the canvas and is painted again at every pan
    // step: shaping and drawing the text each time costs far more than
    // copying its pixels.
    CachedPicture<Look> m_picture;
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_textWidth = 0;
};

} // namespace korvel
