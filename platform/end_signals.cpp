/*
 * Turns SIGTERM and SIGHUP into a call on the event loop. The handler writes the signal number as
 * one byte into a non-blocking pipe. A socket notifier on the pipe's read end calls Read, which
 * hands that number to the ending callback. The pipe's write end is kept in a file-scope variable,
 * which also limits the program to one watcher.
 */
#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vm {

namespace {

// The pipe's writing end, for the handler: a signal handler can reach no object.
int SignalPipeWriter = -1;

void OnEndSignal(int signal) {
    const int savedErrno = errno; // only async-signal-safe calls in here
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipeWriter, &number, 1);
    errno = savedErrno;
}

} // namespace

EndSignals::EndSignals(std::function<void(int signal)> ending, QObject* parent)
    : QObject(parent), m_ending(std::move(ending)) {
    // When a watcher is already set up, this one stays inactive with no notifier, so Watching
    // reports false.
    if (SignalPipeWriter >= 0 || ::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    SignalPipeWriter = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_oldTerm);
    ::sigaction(SIGHUP, &action, &m_oldHangUp);
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::Read);
}

EndSignals::~EndSignals() {
    if (m_notifier == nullptr)
        return;
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    ::sigaction(SIGHUP, &m_oldHangUp, nullptr);
    // The old handlers are restored and the writer is cleared before the pipe closes, so no late
    // signal writes into a closed descriptor.
    SignalPipeWriter = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void EndSignals::Read() {
    unsigned char number = 0;
    int last = 0;
    while (::read(m_pipe[0], &number, 1) == 1)
        last = number;
    // Read empties the pipe and calls ending once, with the last number read, however many signals
    // came in.
    if (last != 0 && m_ending)
        m_ending(last);
}

} // namespace vm
