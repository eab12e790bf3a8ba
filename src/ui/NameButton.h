#pragma once

#include "ui/CachedPicture.h"

#include <QAbstractButton>
#include <QColor>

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
    // What the look depends on; the canvas repaints the button under every
    // pan step, and laying out the name each time is what a step would cost.
    struct Look {
        QString text;
        QFont font;
        bool down;
        QColor name;
        QColor pencil;
        bool operator==(const Look&) const = default;
    };
    void paintLook(QPainter& painter, const Look& look) const;

    CachedPicture<Look> m_picture;
};

} // namespace korvel
