#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace korvel {

// A small indeterminate progress indicator: an arc that turns while shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(const QColor& colour, int diameter = 16, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_colour;
    QTimer* m_timer;
    int m_angle = 0;
};

} // namespace korvel
