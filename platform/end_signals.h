#pragma once

#include <QObject>
#include <functional>

#include <csignal>

class QSocketNotifier;

namespace vm {

// SIGTERM and SIGHUP (a log-out, a shut-down, a closed terminal) reach the program as a call
// on its event loop, where the exit sequence can run. The handler itself only writes the
// signal's number into a pipe that a QSocketNotifier reads. One watcher at a time; the old
// handlers come back when it goes.
class EndSignals final : public QObject {
public:
    explicit EndSignals(std::function<void(int signal)> ending, QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // process at once, as by default).
    bool Watching() const { return m_notifier != nullptr; }

private:
    void Read();

    std::function<void(int signal)> m_ending;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldHangUp {};
};

} // namespace vm
