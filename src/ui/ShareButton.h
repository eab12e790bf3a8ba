#pragma once

#include "ui/CachedPicture.h"

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

namespace korvel {

// The title bar's Share button: "Share" in white on an accent capsule. While
// a share is under way it shows a spinner and is disabled.
class ShareButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShareButton(QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the pixels depend on, colours resolved.
    struct Look {
        QString text;
        QFont font;
        QColor capsule;
        bool busy;
        int spinnerAngle;
        bool down;
        bool operator==(const Look&) const = default;
    };
    void paintLook(QPainter& painter, const Look& look) const;

    bool m_busy = false;
    int m_spinnerAngle = 0;
    QTimer m_spin;
    // The button lies over the canvas and is painted again at every pan
    // step; its text is shaped and drawn only when its look changes.
    CachedPicture<Look> m_picture;
};

} // namespace korvel
