#include "platform/display_loss.h"

#include <QString>
#include <QtGlobal>

#include <cstring>

namespace vm {

namespace {

// The message handler is a plain function, so it finds the watcher here.
DisplayLossWatcher* ActiveWatcher = nullptr;
QtMessageHandler PreviousHandler = nullptr;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (PreviousHandler != nullptr)
        PreviousHandler(type, context, message);
    if (ActiveWatcher != nullptr && type == QtWarningMsg)
        ActiveWatcher->Report(message.toUtf8().constData());
}

} // namespace

// The xcb platform's words, just before it calls exit().
const char* const DisplayLossWatcher::LostConnectionReport = "The X11 connection broke";

DisplayLossWatcher::DisplayLossWatcher(std::function<void()> lost) : m_lost(std::move(lost)) {
    if (ActiveWatcher != nullptr)
        return;
    ActiveWatcher = this;
    PreviousHandler = qInstallMessageHandler(Handle);
}

DisplayLossWatcher::~DisplayLossWatcher() {
    if (ActiveWatcher != this)
        return;
    qInstallMessageHandler(PreviousHandler);
    ActiveWatcher = nullptr;
    PreviousHandler = nullptr;
}

void DisplayLossWatcher::Report(const char* message) {
    if (m_reported ||
        std::strncmp(message, LostConnectionReport, std::strlen(LostConnectionReport)) != 0)
        return;
    // Once: the work in m_lost may report the same again.
    m_reported = true;
    if (m_lost)
        m_lost();
}

} // namespace vm
