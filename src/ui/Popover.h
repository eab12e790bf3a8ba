#pragma once

#include <QFrame>

namespace korvel {

// A popover: a popup on the panel colour that hangs from the bottom edge of
// its anchor, centred under it, and closes on a click outside it.
class Popover : public QFrame {
    Q_OBJECT
public:
    explicit Popover(QWidget* parent = nullptr);

    // `anchor` is a rectangle in `within`'s coordinates.
    void popUp(QWidget* within, const QRect& anchor);

signals:
    // The user closed it: a click outside it, or Escape.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace korvel
