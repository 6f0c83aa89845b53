#include "app/list_command.h"
#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/command_line.h"
#include "platform/display_server.h"
#include "platform/drive_table.h"
#include "platform/instance_lock.h"
#include "platform/key_state.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLocale>

namespace {

constexpr const char* UsageText =
    "Usage: vellumark [dir:X] [getdata X:] [vellink:... | file.vmst]\n"
    "       vellumark --list [dir:X]\n"
    "\n"
    "Vellumark keeps a student's projects in a column of coloured bars at the right edge\n"
    "of the screen, ordered by due date.\n"
    "\n"
    "  dir:X        keep the data store on drive X (see docs/architecture.md for drives)\n"
    "  getdata X:   take the data store from the backup drive X at start\n"
    "  --list       print the projects the bars would show, one per line with the fields\n"
    "               separated by tabs, and exit without changing any file\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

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
        return vm::RunListCommand(vm::DriveTable::FromSystem(), workingDirectory,
                                  vm::JoinCommandLine(arguments), std::cout, std::cerr);

    PreferX11();
    if (const auto problem = vm::DisplayServerProblem()) {
        std::cerr << "vellumark: " << *problem << "\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setApplicationVersion(QStringLiteral(VELLUMARK_VERSION));
    // The program lives in tool windows; it ends through its own exit sequence.
    QApplication::setQuitOnLastWindowClosed(false);

    // Texts that follow the user's locale read the default locale, which tests can fix.
    QLocale::setDefault(QLocale::system());

    vm::QtPromptService prompts;
    vm::Program program;
    program.Arguments = arguments;
    program.CommandLine = vm::JoinCommandLine(arguments);
    program.WorkingDirectory = workingDirectory;
    program.Drives = vm::DriveTable::FromSystem();
    program.Prompts = &prompts;
    program.EscapeHeld = vm::EscapeKeyHeld;
    program.State.Screen = vm::ReadScreenMeasures();
    std::unique_ptr<vm::InstanceLock> instanceLock;
    // Taken once, when first asked (the data folder is known by then), and held until exit.
    program.AnotherInstanceRunning = [&] {
        if (!instanceLock)
            instanceLock = std::make_unique<vm::InstanceLock>(
                QString::fromStdString(program.State.DataFolder.string()));
        return instanceLock->AnotherInstanceRunning();
    };

    vm::ProgramWindows windows(program);
    prompts.SetOwner(&windows.MenuBar());
    if (vm::Main(program) == vm::StartupResult::Ended)
        return 0;
    return QApplication::exec();
}
