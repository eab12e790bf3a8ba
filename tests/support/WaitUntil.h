#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace korvel::test {

// Runs the event loop until `condition` holds; false when it still does not
// after a generous limit (meant only to end a broken test, never to time
// anything).
template <typename Condition>
bool waitUntil(Condition condition, int limitMs = 20000)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace korvel::test
