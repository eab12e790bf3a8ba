#pragma once

#include <QAbstractButton>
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
    bool m_busy = false;
    int m_spinnerAngle = 0;
    QTimer m_spin;
};

} // namespace korvel
