#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace korvel::test {

// Records the areas a widget is asked to paint, and how often.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& widget) { widget.installEventFilter(this); }

    QRegion region;
    int paints = 0;

    // The pixels painted, each counted once.
    qint64 area() const
    {
        qint64 total = 0;
        for (const QRect& r : region)
            total += qint64(r.width()) * r.height();
        return total;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

} // namespace korvel::test
