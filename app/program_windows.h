#pragma once

#include "dialogs/editing_context.h"
#include "dialogs/project_dialog.h"
#include "dialogs/subject_manager.h"
#include "display/info_window.h"
#include "display/list_display.h"
#include "display/menu_bar.h"
#include "display/popup_menu.h"
#include "display/view_bar.h"
#include "net/credentials_prompt.h"
#include "net/download.h"
#include "net/link_import.h"
#include "net/update_check.h"
#include "net/update_install.h"
#include "platform/work_area_watcher.h"
#include "sharing/sharing_context.h"

#include <functional>
#include <memory>

namespace vm {

struct Program;

// Everything that lives for the whole run after the start-up: the list windows, the editing
// windows, the backup and transfer commands and the downloader, connected to the start-up
// and to each other.
class ProgramWindows {
public:
    explicit ProgramWindows(Program& program);
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ListDisplay& Display() { return m_display; }
    MenuBar& Menus() { return m_menuBar; }
    InfoWindow& Info() { return m_info; }
    // The view bar at the screen's edge; opened at start when the settings ask for it.
    ViewBar& TopBar() { return m_viewBar; }
    ProjectEditing& Editing() { return m_editing; }
    EditingContext& EditingWindows() { return m_editingContext; }
    SubjectManager& SubjectWindow() { return m_subjectManager; }
    SharingContext& Sharing() { return m_sharing; }
    Downloader& Downloads() { return m_downloader; }
    // Made at the end of the start-up, once the data folder is known.
    UpdateChecker* Updates() { return m_updates.get(); }
    // Where an update is installed and the key it must be signed with.
    InstallServices& Install() { return m_install; }

    // A later start on this store handed over its arguments: imports its link or transfer
    // file, says "Already Running" and brings the list to the front.
    void TakeHandedOverStart(Program& program, const QStringList& arguments);

private:
    // The information window's ShowMessage, for the services that send it messages.
    std::function<void(const QString& message, InfoLevel critical)> InfoMessages();
    void ConnectStartup(Program& program);
    void ConnectUpdates(Program& program);
    LinkServices LinkServicesFor(Program& program);

    ListDisplay m_display;
    MenuBar m_menuBar;
    InfoWindow m_info;
    ViewBar m_viewBar;
    EditingContext m_editingContext;
    ProjectEditing m_editing;
    SubjectManager m_subjectManager;
    SharingContext m_sharing;
    QtCredentialsPrompt m_credentials;
    Downloader m_downloader;
    InstallServices m_install;
    std::unique_ptr<UpdateChecker> m_updates;
    std::unique_ptr<WorkAreaWatcher> m_workArea;
};

} // namespace vm
