/*
 * Runs a nested event loop that a single-shot precise timer quits; when stop is given, a second
 * timer asks it every 10 ms and quits the loop early.
 */
#include "platform/event_wait.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace vm {

void WaitWhileEventsRun(double milliseconds, const std::function<bool()>& stop) {
    if (stop && stop())
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    if (stop) {
        check.setInterval(10);
        QObject::connect(&check, &QTimer::timeout, &loop, [&loop, &stop] {
            if (stop())
                loop.quit();
        });
        check.start();
    }
    // Negative times become 0 and fractions round to the nearest millisecond: 2.5 waits 3 ms.
    deadline.start(static_cast<int>(std::lround(std::max(milliseconds, 0.0))));
    loop.exec();
}

} // namespace vm
