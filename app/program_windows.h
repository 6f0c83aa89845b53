#pragma once

#include "display/info_window.h"
#include "display/list_display.h"
#include "display/menu_bar.h"
#include "display/popup_menu.h"

namespace vm {

struct Program;

// The windows that live for the whole run, connected to the start-up and to each other.
class ProgramWindows {
public:
    explicit ProgramWindows(Program& program);
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ListDisplay& Display() { return m_display; }
    OldMenuBut& MenuBar() { return m_menuBar; }
    UpdateNotifier& Info() { return m_info; }

private:
    ListDisplay m_display;
    OldMenuBut m_menuBar;
    UpdateNotifier m_info;
};

} // namespace vm
