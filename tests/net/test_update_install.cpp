/*
 * Exercises the install side of updating in one process: InstallUpdate downloads a packed and
 * scrambled file with its ".sig" statement from a loopback FileServer through a real Downloader,
 * checks it, and writes the result beside the program as "vellumark.new", while
 * HandleUpdateOptions reads start arguments such as update:, copy and delupd. All other effects go
 * through an InstallServices value whose prompts, progress, instance check and process start are
 * lambdas or scripted objects that only record what happens. The tests then judge the outcome by
 * the files beside the program, the recorded prompts and progress texts, the processes that would
 * have started, and the paths the server was asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/http/proxy_settings.h"
#include "core/update/update_package.h"
#include "core/update/update_signature.h"
#include "core/update/update_statement.h"
#include "net/download.h"
#include "net/update_install.h"
#include "tests/net/update_test_support.h"
#include "tests/support/scripted_credentials_prompt.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

using namespace std::string_literals;

// The one message shown for every refused file, whether the signature, the statement or the
// unpacking failed.
const QString UpdateError =
    QStringLiteral("There was an error processing the new program for installation.");
// The message shown when the download itself fails; the line breaks are "\r\n".
const QString DownloadError = QStringLiteral(
    "The software download failed. If you would like to try downloading it again, go to the "
    "Options dialogue and click on Check Now in the Online Updates section.\r\nIf that does not "
    "work, please check the website for the latest version, by following the link in the about "
    "box.");

// A new program with runs and marker bytes in it, so that packing has work to do.
const std::string NewProgram = "\x7F"
                               "ELF" +
                               std::string(300, '\0') + "]]]" + "new version";

// A served ".dld" holds the program packed and then scrambled with 1; InstallUpdate has to undo
// both steps to end up with the exact program bytes.
std::string UpdateFile(const std::string& program) {
    std::string bytes = PackBytes(program);
    ScrambleBytes(bytes, 1);
    return bytes;
}

const UpdateVersion Running{1, 13, 1, 3};
const UpdateVersion Announced{1, 13, 2, 0};

// The ".sig" file a release of program as version for platform carries.
std::string Statement(const std::string& program, const SecretKey& key,
                      UpdateVersion version = Announced, std::string platform = "Linux") {
    // The statement signs the platform, the version and the SHA-256 hex of the unpacked program,
    // not of the served file, so its hash has to match the bytes after unpacking.
    return SignStatement({std::move(platform), version, Sha256Hex(program)}, key);
}

// One entry per StartProcess call, holding the program path and arguments that would have been
// started.
struct Started {
    QString Program;
    QStringList Arguments;
};

class InstallTest : public ::testing::Test {
protected:
    InstallTest() {
        // A new key pair is made for every test, and its public half is the only key the services
        // trust.
        m_key = *GenerateKeyPair();
        m_program = m_store.Root() / "vellumark";
        test::WriteBytes(m_program, "old program");
        std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
        m_services.Prompts = &m_prompts;
        // Downloads are real HTTP requests through the Downloader, with the size limit chosen by
        // the install code passed through unchanged.
        m_services.Download = [this](const std::string& url, const std::filesystem::path& path,
                                     std::uintmax_t limit) {
            return m_downloader.DownloadToFile(url, path, limit);
        };
        m_services.Running = Running;
        m_services.ProgramFile = m_program;
        m_services.PublicKeyHex = ToHex(m_key.Public.data(), m_key.Public.size());
        m_services.ShowProgress = [this](const QString& text) {
            m_progress.push_back(text);
        };
        m_services.AnotherInstanceRunning = [this] {
            return m_another;
        };
        // A zero hand-over wait keeps the tests from pausing before a process would be started.
        m_services.HandOverWait = std::chrono::milliseconds(0);
        // No process is really started; the call is recorded and m_startWorks decides whether it
        // is reported as started.
        m_services.StartProcess = [this](const QString& program, const QStringList& arguments) {
            m_started.push_back({program, arguments});
            return m_startWorks;
        };
    }

    void Serve(const std::string& program, const std::string& signature) {
        m_server.Put("/v.dld", UpdateFile(program));
        m_server.Put("/v.dld.sig", signature);
    }
    std::string Url() const { return m_server.Url("/v.dld"); }
    std::vector<std::string> FilesBesideTheProgram() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_store.Root()))
            if (entry.path().filename() != "Harrowmere")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path Beside(const char* name) const { return m_store.Root() / name; }

    test::TempStore m_store;
    KeyPair m_key;
    std::filesystem::path m_program;
    test::FileServer m_server;
    ProxySettings m_proxy;
    ScriptedCredentialsPrompt m_credentials;
    Downloader m_downloader{m_proxy, m_credentials};
    ScriptedPromptService m_prompts;
    InstallServices m_services;
    std::vector<QString> m_progress;
    std::vector<Started> m_started;
    bool m_another = false;
    bool m_startWorks = true;
};

TEST_F(InstallTest, ASignedUpdateBecomesTheNewFileBesideTheProgram) {
    Serve(NewProgram, Statement(NewProgram, m_key.Secret));
    // The update file is checked against the version passed here as well as against its statement.
    ASSERT_TRUE(InstallUpdate(Url(), Announced, m_services));
    EXPECT_EQ(test::ReadBytes(Beside("vellumark.new")), NewProgram);
    // The new file has to be executable so that the next start can run it for the hand-over.
    EXPECT_NE(std::filesystem::status(Beside("vellumark.new")).permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    EXPECT_EQ(FilesBesideTheProgram(), (std::vector<std::string>{"vellumark", "vellumark.new"}));
    EXPECT_EQ(m_progress,
              (std::vector<QString>{
                  QStringLiteral("Downloading update.This may take a couple of minutes..."),
                  QStringLiteral("Extracting update...")}));
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Download Complete"));
    EXPECT_EQ(m_prompts.Prompts()[0].Text,
              QStringLiteral("The new version of Vellumark has been downloaded. To begin using it "
                             "please restart Vellumark."));
    // Exactly two requests are made, the file first and then its signature; nothing else is
    // fetched.
    EXPECT_EQ(m_server.RequestedPaths(), (std::vector<std::string>{"/v.dld", "/v.dld.sig"}));
}

TEST_F(InstallTest, NothingIsInstalledWithoutAGoodSignature) {
    const KeyPair other = *GenerateKeyPair();
    const std::string good = Statement(NewProgram, m_key.Secret);
    struct Case {
        const char* Name;
        std::string UpdateBytes;
        std::optional<std::string> Signature;
        std::string Key;
    };
    std::string tampered = UpdateFile(NewProgram);
    // The third byte from the end is raised by one, which changes the unpacked content without
    // changing the size.
    tampered[tampered.size() - 3] = static_cast<char>(tampered[tampered.size() - 3] + 1);
    std::string truncated = UpdateFile(NewProgram + "]"); // ends inside a run: "]", 1
    // Dropping the last byte leaves the packed data cut off inside a run, while the statement is
    // signed over the full program, so only the unpacking can fail here.
    truncated.pop_back();
    const std::string key = ToHex(m_key.Public.data(), m_key.Public.size());
    const std::vector<Case> cases = {
        {"tampered file", tampered, good, key},
        {"no signature", UpdateFile(NewProgram), std::nullopt, key},
        {"another key's signature", UpdateFile(NewProgram), Statement(NewProgram, other.Secret),
         key},
        {"short signature", UpdateFile(NewProgram), good.substr(0, good.size() - 3) + "\n", key},
        {"long signature", UpdateFile(NewProgram), good + "\n", key},
        {"damaged packing", truncated, Statement(NewProgram + "]", m_key.Secret), key},
        {"no key built in", UpdateFile(NewProgram), good, ""},
        // The signature over the bytes alone no longer vouches for anything.
        {"bare signature of the file", UpdateFile(NewProgram), SignBytes(NewProgram, m_key.Secret),
         key},
        // An older signed release offered as the announced version.
        {"older version announced as newer", UpdateFile(NewProgram),
         Statement(NewProgram, m_key.Secret, {1, 13, 0, 0}), key},
        {"another platform's file", UpdateFile(NewProgram),
         Statement(NewProgram, m_key.Secret, Announced, "Windows"), key},
        {"statement of another file", UpdateFile(NewProgram), Statement("other", m_key.Secret),
         key},
        {"signature file over 1 KiB", UpdateFile(NewProgram), good + std::string(1024, ' '), key},
    };
    for (const Case& c : cases) {
        m_server.Put("/v.dld", c.UpdateBytes);
        if (c.Signature)
            m_server.Put("/v.dld.sig", *c.Signature);
        else
            m_server.Remove("/v.dld.sig");
        m_services.PublicKeyHex = c.Key;
        // A file left by an earlier attempt goes too: only a verified file is named ".new".
        test::WriteBytes(Beside("vellumark.new"), "earlier");
        // A fresh prompt service for each case, so that exactly one prompt can be expected from
        // each.
        ScriptedPromptService prompts;
        m_services.Prompts = &prompts;
        EXPECT_FALSE(InstallUpdate(Url(), Announced, m_services)) << c.Name;
        EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"vellumark"}) << c.Name;
        ASSERT_EQ(prompts.Prompts().size(), 1u) << c.Name;
        EXPECT_EQ(prompts.Prompts()[0].Text, UpdateError) << c.Name;
        EXPECT_EQ(prompts.Prompts()[0].Title, QStringLiteral("Update Error")) << c.Name;
    }
    // The program file itself stays untouched through every refused case.
    EXPECT_EQ(test::ReadBytes(m_program), "old program");
}

TEST_F(InstallTest, AFailedDownloadSaysSoAndLeavesNothing) {
    // The server has nothing at this path, so the download fails before any signature is asked
    // for.
    EXPECT_FALSE(InstallUpdate(m_server.Url("/missing.dld"), Announced, m_services));
    EXPECT_EQ(m_prompts.Messages(), std::vector<QString>{DownloadError});
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Download Error"));
    EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"vellumark"});
}

TEST_F(InstallTest, UpdateOptionInstallsOnlyANewerVersion) {
    // A statement equal to the running version counts as not newer, just like an older one, so
    // both are refused.
    for (const UpdateVersion version : {Running, UpdateVersion{1, 12, 0, 0}}) {
        Serve(NewProgram, Statement(NewProgram, m_key.Secret, version));
        ScriptedPromptService prompts;
        m_services.Prompts = &prompts;
        // A refused update does not end the process: the start goes on with the running program.
        EXPECT_EQ(HandleUpdateOptions({"update:" + Url()}, m_services),
                  UpdateOptionsResult::Continue);
        EXPECT_EQ(prompts.Messages(), std::vector<QString>{UpdateError});
        EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"vellumark"});
    }
}

TEST_F(InstallTest, UpdateOptionInstallsAndEndsOrFailsAndGoesOn) {
    Serve(NewProgram, Statement(NewProgram, m_key.Secret));
    // Option names match in any case, here "UPDATE:", and the options before it do not stop it
    // from being found.
    EXPECT_EQ(HandleUpdateOptions({"dir:E", "UPDATE:" + Url()}, m_services),
              UpdateOptionsResult::EndProcess);
    EXPECT_EQ(test::ReadBytes(Beside("vellumark.new")), NewProgram);
    // The file is removed so that the second call starts with nothing beside the program.
    std::filesystem::remove(Beside("vellumark.new"));

    ScriptedPromptService prompts;
    m_services.Prompts = &prompts;
    EXPECT_EQ(HandleUpdateOptions({"update:" + m_server.Url("/none.dld")}, m_services),
              UpdateOptionsResult::Continue);
    EXPECT_EQ(prompts.Messages(), std::vector<QString>{DownloadError});
    // Installing only writes the new file; no hand-over process is started by either call.
    EXPECT_TRUE(m_started.empty());
}

const QString PackagedText = QStringLiteral(
    "This copy of Vellumark was installed by your system's package manager, so its updates come "
    "through the package manager. Nothing has been downloaded or changed.");

// Every road to an install stops at a packaged program: the start option, the update check's
// install, the copy step of a new file and the hand-over to one.
TEST_F(InstallTest, AProgramOfThePackageManagerIsNeverReplaced) {
    Serve(NewProgram, Statement(NewProgram, m_key.Secret));
    // Once the program counts as packaged, nothing is downloaded, copied or started.
    m_services.PackagedProgram = [] {
        return true;
    };

    EXPECT_EQ(HandleUpdateOptions({"dir:E", "update:" + Url()}, m_services),
              UpdateOptionsResult::Continue);
    EXPECT_FALSE(InstallUpdate(Url(), Announced, m_services));
    // One notice per call, from the update option and from InstallUpdate, and no request reaches
    // the server.
    EXPECT_EQ(m_prompts.Messages(), (std::vector<QString>{PackagedText, PackagedText}));
    EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"vellumark"});
    EXPECT_TRUE(m_server.RequestedPaths().empty());

    const auto newFile = Beside("vellumark.new");
    test::WriteBytes(newFile, NewProgram);
    // A ready ".new" beside a packaged program is not handed over at start.
    EXPECT_EQ(HandleUpdateOptions({"dir:E"}, m_services), UpdateOptionsResult::Continue);
    m_services.ProgramFile = newFile;
    // Even running as the new file, the copy step ends the process without writing over the
    // program or starting anything.
    EXPECT_EQ(HandleUpdateOptions({"copy", "dir:E"}, m_services), UpdateOptionsResult::EndProcess);
    EXPECT_EQ(test::ReadBytes(m_program), "old program");
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(m_progress.empty());
}

TEST_F(InstallTest, AProgramBelowUsrCountsAsPackagedWithoutBeingTold) {
    Serve(NewProgram, Statement(NewProgram, m_key.Secret));
    // The path does not need to exist: lying below /usr is enough for the program to count as
    // packaged.
    m_services.ProgramFile = "/usr/lib/vellumark-not-installed/vellumark";
    EXPECT_EQ(HandleUpdateOptions({"update:" + Url()}, m_services), UpdateOptionsResult::Continue);
    EXPECT_EQ(m_prompts.Messages(), std::vector<QString>{PackagedText});
    EXPECT_TRUE(m_server.RequestedPaths().empty());
}

TEST_F(InstallTest, ANewFileIsHandedOverAtTheNextStartUnlessAnotherInstanceRuns) {
    test::WriteBytes(Beside("vellumark.new"), NewProgram);
    m_another = true;
    // With another instance running, the hand-over is put off and the start goes on.
    EXPECT_EQ(HandleUpdateOptions({"dir:E"}, m_services), UpdateOptionsResult::Continue);
    EXPECT_TRUE(m_started.empty());

    m_another = false;
    m_startWorks = false;
    // If the new file cannot be started, the old program keeps running rather than ending.
    EXPECT_EQ(HandleUpdateOptions({"dir:E"}, m_services), UpdateOptionsResult::Continue);

    m_startWorks = true;
    m_started.clear();
    // Once the start works, the old program ends so that the new file can take its place.
    EXPECT_EQ(HandleUpdateOptions({"dir:E"}, m_services), UpdateOptionsResult::EndProcess);
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].Program, QString::fromStdString(Beside("vellumark.new").string()));
    // The new file gets "copy" in front of the original arguments.
    EXPECT_EQ(m_started[0].Arguments,
              (QStringList{QStringLiteral("copy"), QStringLiteral("dir:E")}));
}

TEST_F(InstallTest, DelupdRemovesTheLeftoversAndStartsNoHandOver) {
    test::WriteBytes(Beside("vellumark.new"), NewProgram);
    test::WriteBytes(Beside("VM Update Info.ini"), "old");
    // "DelUpd" matches in any case; it deletes the new file and the old information file and lets
    // the start go on.
    EXPECT_EQ(HandleUpdateOptions({"DelUpd", "dir:E"}, m_services), UpdateOptionsResult::Continue);
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(FilesBesideTheProgram(), std::vector<std::string>{"vellumark"});
}

// Run as the ".new" file with "copy", the program writes itself over the program file beside it
// and restarts that file with delupd.
TEST_F(InstallTest, TheNewFilePutsItselfInThePlaceOfTheProgram) {
    const auto newFile = Beside("vellumark.new");
    test::WriteBytes(newFile, NewProgram);
    std::filesystem::permissions(newFile, std::filesystem::perms::owner_all);
    m_services.ProgramFile = newFile;
    EXPECT_EQ(HandleUpdateOptions({"copy", "dir:E"}, m_services), UpdateOptionsResult::EndProcess);
    EXPECT_EQ(test::ReadBytes(m_program), NewProgram);
    EXPECT_NE(std::filesystem::status(m_program).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].Program, QString::fromStdString(m_program.string()));
    // "copy" is replaced by "delupd", and the remaining arguments follow unchanged.
    EXPECT_EQ(m_started[0].Arguments,
              (QStringList{QStringLiteral("delupd"), QStringLiteral("dir:E")}));
    EXPECT_EQ(m_progress,
              std::vector<QString>{QStringLiteral(
                  "Vellumark is currently being updated.\r\nThis will take about ten seconds.")});
    // A successful copy only shows progress and asks nothing.
    EXPECT_TRUE(m_prompts.Prompts().empty());
}

TEST_F(InstallTest, CopyIsIgnoredByAProgramThatIsNoNewFile) {
    // The copy step is taken only when the program file is the ".new" file; otherwise the option
    // is passed over.
    EXPECT_EQ(HandleUpdateOptions({"copy"}, m_services), UpdateOptionsResult::Continue);
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(test::ReadBytes(m_program), "old program");
}

TEST_F(InstallTest, AFailedCopyNamesTheErrorAndBothFiles) {
    const auto newFile = Beside("vellumark.new");
    test::WriteBytes(newFile, NewProgram);
    std::filesystem::remove(m_program);
    // A directory at the program's path makes the copy fail, so the error path can be checked.
    std::filesystem::create_directory(m_program); // cannot be replaced by a file
    m_services.ProgramFile = newFile;
    // The copy step ends the process even when it fails, and it starts nothing.
    EXPECT_EQ(HandleUpdateOptions({"copy"}, m_services), UpdateOptionsResult::EndProcess);
    EXPECT_TRUE(m_started.empty());
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    EXPECT_EQ(m_prompts.Prompts()[0].Title, QStringLiteral("Installation Error"));
    // The message gives an error number, then the new file and the program path, each on its own
    // "\r\n" line.
    EXPECT_EQ(m_prompts.Prompts()[0].Text,
              QStringLiteral("The new software could not be installed. Error 21\r\n") +
                  QString::fromStdString(newFile.string()) + QStringLiteral("\r\n") +
                  QString::fromStdString(m_program.string()));
    EXPECT_TRUE(std::filesystem::exists(newFile)); // the next start tries again
    // No file named vellumark.replacing stays behind after the failed copy.
    EXPECT_FALSE(std::filesystem::exists(Beside("vellumark.replacing")));
}

} // namespace
} // namespace vm
