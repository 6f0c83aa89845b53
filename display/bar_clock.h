#pragma once

#include <QObject>
#include <QTimer>

namespace vm {

class ListDisplay;

// The timers of the column's bars: one self-check, one flash wait and one fade clock for the
// whole column instead of three timers in every bar. Every bar of a build shares the same
// self-check schedule and the same second for its flash wait; one clock wakes the program
// once for all of them and repaints every fading bar in the same pass.
class BarClock final : public QObject {
public:
    explicit BarClock(ListDisplay& display);

    // A new column: its self-checks start again.
    void StartMonitor();
    // A bar of the column waits between flashes, or fades: the clock for it runs.
    void WaitNeeded();
    void FadeNeeded();

    // The ticks; tests drive them directly.
    void MonitorTimerTicked();
    void WaitTimerTicked();
    void FadeTimerTicked();

private:
    ListDisplay& m_display;
    QTimer m_monitorTimer;
    QTimer m_waitTimer;
    QTimer m_fadeTimer;
};

} // namespace vm
