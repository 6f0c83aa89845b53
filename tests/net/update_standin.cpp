// A stand-in for the program in the whole-program update test: it links the real update
// code and carries the throw-away test key. It logs to "standin.log" beside itself.
//   update_standin                      start-up: the update options, then "running"
//   update_standin check:<info URL>     start-up, then a "Check Now" that answers Update Now
// A transfer file named on the command line is imported (logged as "imported <path>") after
// the update options, as the program does.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "core/command_line.h"
#include "core/http/proxy_settings.h"
#include "net/download.h"
#include "net/link_import.h"
#include "net/update_check.h"
#include "net/update_install.h"
#include "platform/instance_lock.h"
#include "platform/prompt_service.h"
#include "test_release_key.h"
#include "tests/support/scripted_credentials_prompt.h"

namespace {

std::filesystem::path g_log;

void Log(const std::string& line) {
    // The stream is a temporary, so each line is written and the file closed before Log returns.
    std::ofstream(g_log, std::ios::app) << line << "\n";
}

// Replaces each CR LF pair with a space so a multi-line text stays on one log line; a lone "\n" is
// left as it is.
std::string OneLine(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString();
}

// Logs every message and answers every question with Yes.
class LoggingPrompts final : public vm::PromptService {
public:
    vm::PromptReply Ask(const vm::PromptRequest& request) override {
        using Kind = vm::PromptRequest::Kind;
        // Messages are logged with their title and get an empty reply; both yes/no kinds are
        // logged and answered Yes; file, choice and password prompts get an empty reply without a
        // log line.
        switch (request.PromptKind) {
        case Kind::Message:
            Log("message [" + request.Title.toStdString() + "] " + OneLine(request.Text));
            return {};
        case Kind::YesNo:
        case Kind::YesNoCancel:
            Log("question " + OneLine(request.Text));
            return {vm::Answer::Yes};
        case Kind::OpenFile:
        case Kind::SaveFile:
        case Kind::ChooseItem:
        case Kind::Password:
            break;
        }
        return {};
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The arguments leave out argv[0], the program's own name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::filesystem::path programFile = vm::RunningProgramFile();
    g_log = programFile.parent_path() / "standin.log";
    Log("start " STANDIN_VERSION " " + vm::JoinCommandLine(arguments));

    LoggingPrompts prompts;
    vm::ProxySettings proxy;
    vm::ScriptedCredentialsPrompt credentials;
    vm::Downloader downloader(proxy, credentials);
    // Stays empty until the install code asks whether another instance runs; from then on it holds
    // that lock until main returns.
    std::unique_ptr<vm::InstanceLock> lock;

    vm::InstallServices install;
    install.Prompts = &prompts;
    install.Download = [&](const std::string& url, const std::filesystem::path& path,
                           std::uintmax_t limit) {
        return downloader.DownloadToFile(url, path, limit);
    };
    install.ProgramFile = programFile;
    install.PublicKeyHex = VM_TEST_PUBLIC_KEY;
    install.ShowProgress = [](const QString& text) {
        Log("progress " + OneLine(text));
    };
    // Makes the instance lock for the program's own folder on demand and keeps it in lock; a
    // second call replaces the earlier lock.
    install.AnotherInstanceRunning = [&] {
        lock = std::make_unique<vm::InstanceLock>(
            QString::fromStdString(programFile.parent_path().string()));
        return lock->AnotherInstanceRunning();
    };
    // The copy goes through a rename, so the hand-over needs no pause here.
    install.HandOverWait = std::chrono::milliseconds(0);

    if (vm::HandleUpdateOptions(arguments, install) == vm::UpdateOptionsResult::EndProcess) {
        Log("end " STANDIN_VERSION);
        return 0;
    }
    Log("running " STANDIN_VERSION " " + vm::JoinCommandLine(arguments));

    vm::LinkServices link;
    link.Prompts = &prompts;
    link.Download = install.Download;
    link.ImportTransferFile = [](const std::filesystem::path& file) {
        Log("imported " + file.string());
        return true;
    };
    link.DataFolder = programFile.parent_path() / "data";
    link.DataDrive = "E:";
    link.SecondInstanceWait = std::chrono::milliseconds(0);
    // Any "check:" argument anywhere on the command line skips the import, so a checking run never
    // logs "imported".
    const bool checking = std::any_of(arguments.begin(), arguments.end(), [](const auto& argument) {
        // rfind from position 0 can only match at the very start, making this a prefix test.
        return argument.rfind("check:", 0) == 0;
    });
    if (!checking)
        vm::HandleLinkArgument(vm::NonOptionText(arguments), link);

    // Each "check:" argument runs a check of its own; all other arguments are skipped.
    for (const std::string& argument : arguments) {
        if (argument.rfind("check:", 0) != 0)
            continue;
        const std::filesystem::path data = programFile.parent_path() / "data";
        // The data folder is made before the checker is given it.
        std::filesystem::create_directories(data);
        vm::UpdateServices services;
        services.Prompts = &prompts;
        services.DataFolder = data;
        services.ProgramFolder = programFile.parent_path();
        services.Download = install.Download;
        services.ShowInfo = [](const QString& text, vm::InfoLevel) {
            Log("info " + OneLine(text));
        };
        // An accepted update is installed through the same services as the start-up update
        // options, with the version taken from the item.
        services.InstallUpdate = [&](const vm::UpdateItem& item) {
            return vm::InstallUpdate(item.DownloadURL, vm::VersionOf(item), install);
        };
        services.EndProgram = [] {
            Log("end program");
        };
        services.AskToUpdate = [](const QString& title) {
            Log("offered " + title.toStdString());
            // Every offer gets the same answer, 2, without anything being shown.
            return 2;
        };
        vm::UpdateChecker checker(services);
        // substr(6) drops the six characters of "check:", so "check:abc" gives "abc" as the info
        // URL.
        checker.Settings().UpdateURL = argument.substr(6);
        checker.RunUpdateCheck(false);
    }
    // Returns 0 whether or not a check ran.
    return 0;
}
