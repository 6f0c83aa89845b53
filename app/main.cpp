#include "app/feed_commands.h"
#include "app/instance_hooks.h"
#include "app/list_command.h"
#include "app/program.h"
#include "app/program_ending.h"
#include "app/program_windows.h"
#include "app/shown_stamp.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/unattended_prompts.h"
#include "core/command_line.h"
#include "core/desktop/drive_table.h"
#include "display/list_display.h"
#include "display/list_panel.h"
#include "platform/display_loss.h"
#include "platform/display_server.h"
#include "platform/end_signals.h"
#include "platform/fonts.h"
#include "platform/key_state.h"
#include "platform/mount_watcher.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSessionManager>

namespace {

constexpr const char* UsageText =
    "Usage: vellumark [dir:X] [getdata X:] [vellink:... | file.vmst]\n"
    "       vellumark --add-project [dir:X]\n"
    "       vellumark --list [--due-within DAYS] [dir:X]\n"
    "       vellumark --add-feed URL [--subject NAME] | --feeds | --refresh-feeds [dir:X]\n"
    "       vellumark --ics [--subject NAME] [dir:X]\n"
    "\n"
    "Vellumark keeps a student's projects in a column of coloured bars at the right edge\n"
    "of the screen, ordered by due date.\n"
    "\n"
    "  dir:X        keep the data store on drive X (see man vellumark for drives)\n"
    "  getdata X:   take the data store from the backup drive X at start\n"
    "  --add-project  open the project dialog for a new project (in the running copy\n"
    "               when there is one)\n"
    "  --list       print the projects the bars would show, one per line with the fields\n"
    "               separated by tabs, and exit without changing any file\n"
    "  --due-within DAYS  with --list: only the projects due within DAYS days\n"
    "               (and those already late)\n"
    "  --add-feed URL  subscribe to a school calendar feed (webcal:// or https://) and\n"
    "               refresh the feeds; with --subject its projects go to that subject,\n"
    "               else one subject per course\n"
    "  --feeds      list the feeds with their last refresh and its result\n"
    "  --refresh-feeds  refresh every feed now\n"
    "  --sync-server  synchronise the projects with the calendar server (see Options,\n"
    "               Calendar Server) now, in the copy running on the store\n"
    "  --ics        write the open projects (of one subject with --subject) as an\n"
    "               iCalendar file to standard output\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "More in the manual page: man vellumark\n";

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

// The program places its own windows, which Wayland compositors refuse: prefer X11.
void PreferX11() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") != nullptr)
        setenv("QT_QPA_PLATFORM", "xcb", 0);
}

} // namespace

int main(int argc, char** argv) {
    const auto arguments = ArgumentsOf(argc, argv);
    if (vm::HasWholeArgument(arguments, "--help")) {
        std::cout << UsageText;
        return 0;
    }
    if (vm::HasWholeArgument(arguments, "--version")) {
        std::cout << "Vellumark " << VELLUMARK_VERSION << "\n";
        return 0;
    }
    std::error_code ignored;
    const auto workingDirectory = std::filesystem::current_path(ignored);
    if (vm::HasWholeArgument(arguments, "--list"))
        return vm::RunListCommand(vm::DriveTable::FromSystem(), workingDirectory, arguments,
                                  std::cout, std::cerr);

    const vm::FeedCommand feedCommand = vm::ReadFeedCommand(arguments);
    if (feedCommand.Command != vm::FeedCommand::Kind::None) {
        // The network and the hand-over socket want an event loop, not a display.
        QCoreApplication application(argc, argv);
        return vm::RunFeedCommand(feedCommand, vm::DriveTable::FromSystem(), workingDirectory,
                                  arguments, std::cout, std::cerr);
    }

    // The toolkit takes the startup id out of the environment as it starts.
    vm::ActivationHandOver activation;
    if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"))
        activation.Token = token;
    if (const char* startupId = std::getenv("DESKTOP_STARTUP_ID"))
        activation.StartupId = startupId;

    PreferX11();
    vm::HeldXConnection checked;
    if (const auto problem = vm::DisplayServerProblem(checked)) {
        std::cerr << "vellumark: " << *problem << "\n";
        return 1;
    }
    QApplication application(argc, argv);
    checked.Release();
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setApplicationVersion(QStringLiteral(VELLUMARK_VERSION));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(
            QStringLiteral(":/icons/hicolor/%1x%1/apps/org.vellumark.Vellumark.png").arg(size),
            QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Ties the windows to the installed desktop entry (its name and icon in the shell).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellumark.Vellumark"));
    // Message boxes and any window without a font of its own: the dialog font.
    QApplication::setFont(vm::SansFont(8.25));
    // The program lives in tool windows; it ends through its own exit sequence.
    QApplication::setQuitOnLastWindowClosed(false);

    // Texts that follow the user's locale read the default locale, which tests can fix.
    QLocale::setDefault(QLocale::system());

    vm::QtPromptService boxes;
    vm::UnattendedPrompts prompts(boxes);
    vm::Program program;
    program.Arguments = arguments;
    program.Activation = activation;
    program.WorkingDirectory = workingDirectory;
    program.Drives = vm::DriveTable::FromSystem();
    // A stick plugged in or pulled out while the program runs: the table anew, with the
    // letters each volume keeps; the options' drive list follows the table.
    vm::MountWatcher mounts([&program] { program.Drives = vm::DriveTable::FromSystem(); });
    program.Prompts = &prompts;
    program.EscapeHeld = vm::EscapeKeyHeld;
    vm::EscapeKeyHeld();
    program.EscapeFirstQueried = std::chrono::steady_clock::now();
    program.State.Screen = vm::ReadScreenMeasures();
    // The data folder's lock is taken once the folder is known and held until exit.
    vm::SingleInstance instance;
    program.AnotherInstanceRunning = [&] {
        return instance.AnotherInstanceRunning(program.State.DataFolder);
    };

    vm::ProgramWindows windows(program);
    vm::ReportFirstPaintWhenAsked(windows.Display().Panel());
    boxes.SetOwner(&windows.Menus());
    vm::ConnectInstanceHooks(program, instance, prompts);
    // A log-out, a shut-down or a lost display runs the exit sequence, with its backup
    // synchronisation, instead of ending the program where it stands.
    const vm::EndSignals endSignals(
        [&](int) { vm::EndAtSystemRequest(program, windows, vm::SystemEnd::Signal); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, [&](QSessionManager&) {
        vm::EndAtSystemRequest(program, windows, vm::SystemEnd::SessionEnd);
    });
    const vm::DisplayLossWatcher displayLoss(
        [&] { vm::EndAtSystemRequest(program, windows, vm::SystemEnd::DisplayGone); });

    if (vm::Main(program) == vm::StartupResult::Ended || program.EndRequested)
        return 0;
    if (vm::HasWholeArgument(arguments, vm::AddProjectOption))
        windows.AddProjectFromOutside(vm::ActivationFrom(program.Activation));
    return QApplication::exec();
}
