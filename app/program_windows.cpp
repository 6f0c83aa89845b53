#include "app/program_windows.h"

#include "app/program.h"
#include "app/startup.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "platform/prompt_service.h"

#include <QCoreApplication>

namespace vm {

namespace {

DisplayActions ListActions(Program& program) {
    DisplayActions actions;
    actions.RefreshDisplay = [&program] {
        RefreshDisplay(program);
    };
    actions.EndProgram = [] {
        QCoreApplication::quit();
    };
    return actions;
}

} // namespace

ProgramWindows::ProgramWindows(Program& program)
    : m_display(program.State, *program.Prompts, ListActions(program)), m_menuBar(m_display),
      m_info(m_display) {
    // Titles name the windows for the desktop's window list and for scripts.
    m_display.Panel().setWindowTitle(QStringLiteral("Vellumark List"));
    m_display.Handle().setWindowTitle(QStringLiteral("Vellumark Handle"));
    m_menuBar.setWindowTitle(QStringLiteral("Vellumark Menu Bar"));

    auto& hooks = program.Hooks;
    hooks.BuildList = [this] {
        m_display.BuildList();
    };
    hooks.CloseListScrollBar = [this] {
        m_display.CloseScrollBar();
    };
    hooks.ShowInfo = [this](const QString& message, int critical) {
        m_display.ShowMessage(message, critical);
    };
}

} // namespace vm
