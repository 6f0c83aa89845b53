// The whole update road with real processes: a stand-in of the program (the real update code
// with a throw-away test key built in) finds a signed update of a newer build on a loopback
// web server, downloads and verifies it, and hands over until the new build runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "tests/net/update_test_support.h"
#include "tests/support/temp_store.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

class HandOverTest : public ::testing::Test {
protected:
    HandOverTest() {
        m_folder = m_store.Root() / "program";
        fs::create_directories(m_folder);
        fs::create_directories(m_store.Root() / "runtime");
        // The runtime folder given as XDG_RUNTIME_DIR is set to owner read, write and execute
        // only, because Qt expects a runtime directory that nobody else can reach.
        fs::permissions(m_store.Root() / "runtime", fs::perms::owner_all);
        m_program = m_folder / "vellumark";
        // copy_file fails if the target already exists, so this relies on each test getting a
        // fresh store; the program starts as the bytes of STANDIN_OLD.
        fs::copy_file(STANDIN_OLD, m_program);
        // Both byte images are kept so that tests can tell afterwards which build sits at the
        // program's path.
        m_oldBytes = test::ReadBytes(m_program);
        m_newBytes = test::ReadBytes(STANDIN_NEW);
    }

    // Runs a program to its end; its output goes to the test's log.
    int Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program and its prompts run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString((m_store.Root() / "runtime").string()));
        process.setProcessEnvironment(environment);
        // Forwarded channels put the child's output straight into the test output instead of
        // buffering it here.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        // The wait allows 120000 ms, which is two minutes; a timeout and a crash both come back as
        // -1, so callers can compare the result with 0 alone.
        if (!process.waitForFinished(120000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Builds the update with the release tool and serves it with its information file.
    void Publish(const std::string& key, const char* program = STANDIN_NEW,
                 const char* version = "1.13.2") {
        // The built file, the signature written beside it as "<out>.sig" and the information file
        // all go into "site", where later tests read them back to alter or re-serve them.
        const fs::path out = m_store.Root() / "site" / "vellumark-1.13.2";
        fs::create_directories(out.parent_path());
        const QStringList arguments = {
            QStringLiteral("build"),
            QStringLiteral("--key"),
            QString::fromStdString(key),
            QStringLiteral("--program"),
            QString::fromUtf8(program),
            QStringLiteral("--version"),
            QString::fromUtf8(version),
            QStringLiteral("--url"),
            QString::fromStdString(m_server.Url("/files/vellumark-1.13.2")),
            QStringLiteral("--out"),
            QString::fromStdString(out.string()),
            QStringLiteral("--title"),
            QStringLiteral("Vellumark 1.13.2"),
            QStringLiteral("--info"),
            QString::fromStdString((out.parent_path() / "vm_update").string())};
        // ASSERT_EQ in a void helper only ends this helper, so a failed build still lets the
        // calling test run on.
        ASSERT_EQ(Run(QStringLiteral(RELEASE_TOOL), arguments), 0);
        // The information file goes under /updates and the program with its ".sig" under /files,
        // matching the URL passed with --url; later Put calls on these paths replace what is
        // served.
        m_server.Put("/updates/vm_update", test::ReadBytes(out.parent_path() / "vm_update"));
        m_server.Put("/files/vellumark-1.13.2", test::ReadBytes(out));
        m_server.Put("/files/vellumark-1.13.2.sig", test::ReadBytes(out.string() + ".sig"));
    }

    // The "check:" argument carries the URL of the information file, so the program runs one
    // update check against the local server.
    int Check() {
        return Run(QString::fromStdString(m_program.string()),
                   {QStringLiteral("check:") +
                    QString::fromStdString(m_server.Url("/updates/vm_update"))});
    }

    // The log is written beside the program by each build that runs there, so one file holds the
    // lines of every process in a hand-over.
    std::string Log() const { return test::ReadBytes(m_folder / "standin.log"); }

    // The detached processes of the hand-over report only through the log.
    bool WaitForLog(const std::string& line) const {
        // The log is polled every 20 ms for up to 60 seconds; false means the line never appeared
        // in that time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Log().find(line) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::vector<std::string> FilesBesideTheProgram() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Sorted so that tests can compare the listing with one fixed vector whatever order the
        // directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempStore m_store;
    test::FileServer m_server;
    fs::path m_folder;
    fs::path m_program;
    std::string m_oldBytes;
    std::string m_newBytes;
};

// The full road: publish, check and download, then the next start copies the new file over the old
// one and the new build restarts itself with delupd.
TEST_F(HandOverTest, ASignedUpdateIsDownloadedVerifiedAndHandedOverUntilTheNewBuildRuns) {
    Publish(TEST_SECRET_KEY);
    ASSERT_EQ(Check(), 0) << Log();
    EXPECT_NE(Log().find("offered Vellumark 1.13.2"), std::string::npos) << Log();
    EXPECT_NE(Log().find("message [Download Complete]"), std::string::npos) << Log();
    EXPECT_NE(Log().find("end program"), std::string::npos) << Log();
    EXPECT_EQ(test::ReadBytes(m_folder / "vellumark.new"), m_newBytes);
    // After the check only the verified new file has been added beside the program; the program
    // itself has not been touched yet.
    EXPECT_EQ(FilesBesideTheProgram(),
              (std::vector<std::string>{"data", "standin.log", "vellumark", "vellumark.new"}));
    // An information file of the old name is planted here so that the delupd step is seen to
    // remove it as well.
    test::WriteBytes(m_folder / "VM Update Info.ini", "left from an earlier version");

    // The next start hands over: vellumark.new copy, then vellumark delupd.
    ASSERT_EQ(Run(QString::fromStdString(m_program.string()), {QStringLiteral("dir:E")}), 0);
    // Run returns once the first process exits, but the copy and delupd steps run detached, so
    // only the log shows when the new build is finally up.
    ASSERT_TRUE(WaitForLog("running 1.13.2 delupd dir:E")) << Log();
    EXPECT_EQ(test::ReadBytes(m_program), m_newBytes);
    // After delupd both vellumark.new and the planted information file are gone.
    EXPECT_EQ(FilesBesideTheProgram(),
              (std::vector<std::string>{"data", "standin.log", "vellumark"}));
    const std::string log = Log();
    const std::size_t copy = log.find("start 1.13.2 copy dir:E");
    const std::size_t delupd = log.find("start 1.13.2 delupd dir:E");
    ASSERT_NE(copy, std::string::npos) << log;
    // The copy step has to start before delupd: the new file replaces the program first, and only
    // then can the program clean up after it.
    EXPECT_LT(copy, delupd) << log;
    // The first "message" in the log is the download notice, so no other prompt came before it.
    EXPECT_EQ(log.find("message"), log.find("message [Download Complete]")) << log;
}

// A transfer file the user opened with the program survives the hand-over whole (blanks and
// "Copy" in its name, behind a data drive) and is imported by the new build.
TEST_F(HandOverTest, AFileArgumentIsImportedByTheNewBuildAfterTheHandOver) {
    Publish(TEST_SECRET_KEY);
    ASSERT_EQ(Check(), 0) << Log();
    ASSERT_TRUE(fs::exists(m_folder / "vellumark.new")) << Log();
    // The name holds blanks and the word "Copy", so any splitting or matching of arguments by text
    // would break it.
    const fs::path file = m_store.Root() / "Copy of maths.vmst";
    test::WriteBytes(file, "transfer");

    ASSERT_EQ(Run(QString::fromStdString(m_program.string()),
                  {QStringLiteral("dir:E"), QString::fromStdString(file.string())}),
              0);
    ASSERT_TRUE(WaitForLog("imported " + file.string())) << Log();
    const std::string log = Log();
    // The file argument is passed on through both hand-over steps together with dir:E.
    EXPECT_NE(log.find("running 1.13.2 delupd dir:E " + file.string()), std::string::npos) << log;
    // Only the new build imports: the old one and the copy step hand over first.
    EXPECT_EQ(log.find("imported"), log.rfind("imported")) << log;
    EXPECT_EQ(test::ReadBytes(m_program), m_newBytes);
}

// An older signed release offered under a newer version number is refused: the signed
// statement names the version it really is.
TEST_F(HandOverTest, AnOlderSignedReleaseOfferedAsNewerIsNeverInstalled) {
    // A real signed release of the old program is built, with the signed statement naming 1.13.0.
    Publish(TEST_SECRET_KEY, STANDIN_OLD, "1.13.0");
    std::string info = test::ReadBytes(m_store.Root() / "site" / "vm_update");
    const std::size_t at = info.find("Version=1.13.0");
    ASSERT_NE(at, std::string::npos);
    // "Version=1.13.0" is 14 characters, so the whole entry is replaced and the unsigned
    // information file now offers 9.9, higher than the running 1.13.1.3.
    info.replace(at, 14, "Version=9.9");
    m_server.Put("/updates/vm_update", info);

    ASSERT_EQ(Check(), 0) << Log();
    // The offer is still made, because the information file alone claims a newer version.
    EXPECT_NE(Log().find("offered Vellumark "), std::string::npos) << Log();
    EXPECT_NE(Log().find("message [Update Error] There was an error processing the new "
                         "program for installation."),
              std::string::npos)
        << Log();
    // No "end program" line means the program never went on to a hand-over.
    EXPECT_EQ(Log().find("end program"), std::string::npos) << Log();
    EXPECT_EQ(FilesBesideTheProgram(),
              (std::vector<std::string>{"data", "standin.log", "vellumark"}));
}

TEST_F(HandOverTest, ATamperedOrForeignSignedUpdateIsNeverInstalled) {
    struct Case {
        const char* Name;
        bool ForeignKey;
        bool Tamper;
        bool DropSignature;
    };
    // Each case changes one thing: the served bytes, the signing key, or whether a signature is
    // served at all.
    const Case cases[] = {{"tampered", false, true, false},
                          {"signed with another key", true, false, false},
                          {"no signature", false, false, true}};
    for (const Case& c : cases) {
        std::string key = TEST_SECRET_KEY;
        if (c.ForeignKey) {
            // The other key is made by the release tool's keygen with its public half beside it;
            // the program only has the built-in test key to check against.
            key = (m_store.Root() / "foreign.key").string();
            // Removed first so that keygen never finds a key file already at that path.
            fs::remove(key);
            ASSERT_EQ(Run(QStringLiteral(RELEASE_TOOL),
                          {QStringLiteral("keygen"), QString::fromStdString(key),
                           QString::fromStdString(key + ".pub")}),
                      0);
        }
        // Each case publishes again over the same site paths, so the changes a case makes do not
        // carry into the next one.
        Publish(key);
        if (c.Tamper) {
            std::string bytes = test::ReadBytes(m_store.Root() / "site" / "vellumark-1.13.2");
            // Flipping bit 0x20 of the middle byte keeps the size but changes the content, so the
            // signature no longer matches; in a 10-byte file byte 5 would change.
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
            m_server.Put("/files/vellumark-1.13.2", bytes);
        }
        if (c.DropSignature)
            m_server.Remove("/files/vellumark-1.13.2.sig");
        // The log is removed so that this case's checks see only its own lines.
        fs::remove(m_folder / "standin.log");

        ASSERT_EQ(Check(), 0) << c.Name << Log();
        EXPECT_NE(Log().find("message [Update Error] There was an error processing the new "
                             "program for installation."),
                  std::string::npos)
            << c.Name << Log();
        EXPECT_EQ(Log().find("end program"), std::string::npos) << c.Name;
        EXPECT_EQ(FilesBesideTheProgram(),
                  (std::vector<std::string>{"data", "standin.log", "vellumark"}))
            << c.Name;
        // The program still holds the old bytes, so a refused update leaves it exactly as it was.
        EXPECT_EQ(test::ReadBytes(m_program), m_oldBytes) << c.Name;

        // The next start finds nothing to hand over.
        ASSERT_EQ(Run(QString::fromStdString(m_program.string()), {}), 0);
        // The running line ends with the version, a blank and the line end, so this start ran with
        // no arguments and found nothing to hand over.
        EXPECT_NE(Log().find("running 1.13.1.3 \n"), std::string::npos) << c.Name << Log();
    }
}

} // namespace
} // namespace vm
