#pragma once

#include <QColor>
#include <QTimer>

class QPainter;
class QRectF;

namespace korvel {

// The turning spokes that say a flow is running. The owner paints it where
// it wants and repaints on each turn.
class ProgressSpinner : public QObject {
    Q_OBJECT
public:
    explicit ProgressSpinner(QObject* parent = nullptr);

    bool isSpinning() const { return m_timer.isActive(); }
    void setSpinning(bool spinning);
    void paint(QPainter& painter, const QRectF& rect, const QColor& tint) const;

signals:
    void turned();

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace korvel
