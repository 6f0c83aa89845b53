/*
 * Tests linking transfer files and vellink: links to the program on a freedesktop system.
 * AssociateFiles writes a desktop entry, a MIME package and mimeapps.list lines, and returns an
 * error text only on failure. DisassociateFiles removes them, and OfferAssociation asks about this
 * on first run. UserFolders redirects the XDG folders for each test, so the written files land in
 * a temporary folder. They are checked with xdg-mime, gio, xdg-open and desktop-file-validate, or
 * by parsing the Exec line as a launcher does. The last two tests run the built program on a
 * simulated removable drive and wait for it to import a file.
 */
#include "sharing/file_association.h"

#include "core/desktop/desktop_entry.h"
#include "core/desktop/drive_table.h"
#include "sharing/startup_shortcut.h"
#include "tests/net/test_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>
#include <signal.h>
#include <string>
#include <vector>

namespace vm {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// The user's folders of one test: $XDG_DATA_HOME and $XDG_CONFIG_HOME in a temporary folder,
// and no desktop named, so that xdg-utils take their generic road.
class UserFolders {
public:
    // m_store is declared before the ScopedEnv members, so its root exists when their initialisers
    // read it. The two desktop variables get nullptr, leaving no desktop named.
    UserFolders()
        : m_data("XDG_DATA_HOME", (m_store.Root() / "data").c_str()),
          m_config("XDG_CONFIG_HOME", (m_store.Root() / "config").c_str()),
          m_desktop("XDG_CURRENT_DESKTOP", nullptr), m_session("DESKTOP_SESSION", nullptr) {
        fs::create_directories(Data());
        fs::create_directories(Config());
    }
    fs::path Root() const { return m_store.Root(); }
    fs::path Data() const { return m_store.Root() / "data"; }
    fs::path Config() const { return m_store.Root() / "config"; }

private:
    test::TempStore m_store;
    test::ScopedEnv m_data;
    test::ScopedEnv m_config;
    test::ScopedEnv m_desktop;
    test::ScopedEnv m_session;
};

// Runs a tool and gives back its standard output, trimmed; the test fails when it does not
// end with status 0.
std::string RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    // The wait is 30 seconds. A timeout or non-zero exit fails the test, but whatever output was
    // read is still returned.
    EXPECT_TRUE(process.waitForFinished(30000)) << program;
    EXPECT_EQ(process.exitCode(), 0)
        << program << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().trimmed().toStdString();
}

// A one-subject transfer text with a single project, in the layout of the store's data files.
std::string MathsTransferText() {
    return "\"Maths\",65280\r\n7,\"Quadratics\",\"Maths\",90010,0,-1,\"\"\r\n";
}

bool Installed(const char* tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// The arguments the desktop starts the association's entry with for one file or link.
std::vector<std::string> DesktopStart(const std::string& target) {
    // Repeats a launcher's steps on the entry as written now: read Exec, unescape the key-file
    // string, split it into arguments, and expand field codes with the target. Each step's failure
    // fails the test, and an empty fallback lets the next step still run.
    const std::string entry = ReadBytes(AssociationFilesNow().DesktopEntry);
    const auto value = KeyFileValue(entry, "Desktop Entry", "Exec");
    EXPECT_TRUE(value) << entry;
    const auto exec = UnescapeEntryString(value.value_or(""));
    EXPECT_TRUE(exec) << *value;
    const auto arguments = SplitExecLine(exec.value_or(""));
    EXPECT_TRUE(arguments) << *exec;
    return ExpandExecFieldCodes(arguments.value_or(std::vector<std::string>{}), target);
}

// After associating, xdg-mime names the entry as the default for both the link scheme and the
// transfer type, and reports a .vmst file as that type. The Exec line passes the drive as dir:E
// ahead of the link.
TEST(FileAssociation, TheDesktopsToolsFindTheProgramForTransferFilesAndLinks) {
    UserFolders folders;
    ASSERT_FALSE(AssociateFiles("/opt/Vellumark/vellumark", "E:"));
    EXPECT_TRUE(FilesAssociated());

    EXPECT_EQ(RunTool("xdg-mime", {"query", "default", "x-scheme-handler/vellink"}),
              "vellumark.desktop");
    EXPECT_EQ(RunTool("xdg-mime", {"query", "default", "application/x-vellumark-transfer"}),
              "vellumark.desktop");
    const fs::path file = folders.Root() / "Maths homework.vmst";
    WriteBytes(file, "\"Maths\",65280\r\n");
    EXPECT_EQ(RunTool("xdg-mime", {"query", "filetype", file.string()}),
              "application/x-vellumark-transfer");
    EXPECT_EQ(DesktopStart("vellink:http://example.org/a.vmst"),
              (std::vector<std::string>{"/opt/Vellumark/vellumark", "dir:E",
                                        "vellink:http://example.org/a.vmst"}));

    // Calendar files can be opened with the program, but it is not made their default.
    const auto types =
        KeyFileValue(ReadBytes(AssociationFilesNow().DesktopEntry), "Desktop Entry", "MimeType");
    ASSERT_TRUE(types);
    EXPECT_NE(types->find("text/calendar;"), std::string::npos) << *types;
    EXPECT_EQ(ReadBytes(AssociationFilesNow().MimeappsList).find("text/calendar"),
              std::string::npos);
}

// Program paths with quotes, a dollar sign, a percent sign, backslashes and backquotes go through
// both the association and the startup shortcut. Each written entry must pass
// desktop-file-validate and still give back the exact path. env is put first only when the path
// holds a percent sign.
TEST(FileAssociation, EveryDesktopEntryWrittenPassesTheValidator) {
    if (!Installed("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed";
    UserFolders folders;
    const std::vector<fs::path> programs{"/usr/bin/vellumark", "/home/sam/My \"odd\" $dir/100%/vm",
                                         "/home/sam/back\\slash `x`/vm"};
    for (const auto& program : programs) {
        ASSERT_FALSE(AssociateFiles(program, "F:"));
        ASSERT_FALSE(CreateStartupShortcut(program, "F:", "/media/sam/STICK ONE"));
        // Both files are rewritten for each program before validation, so each check sees the
        // entry for the current path.
        for (const auto& entry : {AssociationFilesNow().DesktopEntry, ShortcutPath()}) {
            QProcess validator;
            validator.start(QStringLiteral("desktop-file-validate"),
                            {QString::fromStdString(entry.string())});
            ASSERT_TRUE(validator.waitForFinished(30000));
            EXPECT_EQ(validator.exitCode(), 0)
                << entry << "\n"
                << validator.readAllStandardOutput().toStdString() << ReadBytes(entry);
        }
        std::vector<std::string> expected{program.string(), "dir:F", "/tmp/a.vmst"};
        if (program.string().find('%') != std::string::npos)
            expected.insert(expected.begin(), "env");
        EXPECT_EQ(DesktopStart("/tmp/a.vmst"), expected);
    }
}

// GLib, which starts the entries of most desktops, looks the program up by its path as the
// entry writes it: with a "%" in its folder, it is started through env. A folder whose name
// is not UTF-8 cannot stand in an entry at all: nothing is written and the folder is named.
TEST(FileAssociation, GioStartsAProgramInAFolderWithAPercentSign) {
    if (!Installed("gio"))
        GTEST_SKIP() << "gio is not installed";
    UserFolders folders;
    const fs::path program = folders.Root() / "Programs 100%" / "vellumark";
    fs::create_directories(program.parent_path());
    const fs::path record = folders.Root() / "started.txt";
    WriteBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record.string() + "'\n");
    // owner_all makes the script executable.
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_FALSE(AssociateFiles(program, "E:"));

    const fs::path file = folders.Root() / "maths.vmst";
    WriteBytes(file, MathsTransferText());
    RunTool("gio", {"launch", AssociationFilesNow().DesktopEntry.string(), file.string()});
    QElapsedTimer waited;
    waited.start();
    // The script may run after gio has returned, so the record is polled every 50 ms for up to ten
    // seconds.
    while (!fs::exists(record) && waited.elapsed() < 10000)
        QThread::msleep(50);
    QThread::msleep(100); // the script writes its three lines at once
    EXPECT_EQ(ReadBytes(record), program.string() + "\ndir:E\n" + file.string() + "\n");
}

// The folder name holds the single byte 0xE7, which is not valid UTF-8. The error must name the
// folder and the reason, and no entry or list may be left behind. An empty program path is refused
// as well.
TEST(FileAssociation, AFolderThatIsNotUtf8IsRefusedByName) {
    UserFolders folders;
    const fs::path program = folders.Root() /
                             "Fran\xE7"
                             "ais" /
                             "vellumark";
    const auto error = AssociateFiles(program, "E:");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(program.parent_path().string()), std::string::npos) << *error;
    EXPECT_NE(error->find("not UTF-8"), std::string::npos) << *error;
    EXPECT_FALSE(FilesAssociated());
    EXPECT_FALSE(fs::exists(AssociationFilesNow().DesktopEntry));
    EXPECT_FALSE(fs::exists(AssociationFilesNow().MimeappsList));
    const auto empty = AssociateFiles("", "E:");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(FilesAssociated());
}

// Two users are tried: one with no mimeapps.list, and one with other groups, CRLF endings, no
// final newline and a browser set for vellink: links. Associating twice, then disassociating, must
// give that list back byte for byte, or leave none. It must also remove the entry and the MIME
// package while keeping the user's other entry and package.
TEST(FileAssociation, DisassociatingGivesTheUsersFilesBackByteForByte) {
    struct Case {
        const char* Name;
        std::optional<std::string> Mimeapps; // nothing: the user has no mimeapps.list
    };
    const std::vector<Case> cases{
        {"no mimeapps.list", std::nullopt},
        {"other groups and a browser for vellink: links",
         "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n[Default Applications]\r\n"
         "x-scheme-handler/vellink=firefox.desktop;\r\ntext/html=firefox.desktop;"},
    };
    for (const auto& c : cases) {
        UserFolders folders;
        const fs::path list = folders.Config() / "mimeapps.list";
        if (c.Mimeapps)
            WriteBytes(list, *c.Mimeapps);
        // Files of the user's beside the ones the association writes.
        const fs::path otherEntry = folders.Data() / "applications" / "editor.desktop";
        const fs::path otherPackage = folders.Data() / "mime" / "packages" / "mine.xml";
        fs::create_directories(otherEntry.parent_path());
        fs::create_directories(otherPackage.parent_path());
        WriteBytes(otherEntry, "[Desktop Entry]\nType=Application\nName=Editor\nExec=ed\n");
        WriteBytes(otherPackage, "<mime-info/>\n");

        ASSERT_FALSE(AssociateFiles("/usr/bin/vellumark", "C:")) << c.Name;
        // Twice, as a student pressing the button again would: still one set of earlier lines.
        ASSERT_FALSE(AssociateFiles("/usr/bin/vellumark", "E:")) << c.Name;
        // Between the calls, the list names the program's entry for vellink: links even where the
        // user had a browser for them.
        EXPECT_NE(ReadBytes(list).find("x-scheme-handler/vellink=vellumark.desktop;"),
                  std::string::npos)
            << c.Name;
        ASSERT_FALSE(DisassociateFiles()) << c.Name;

        EXPECT_FALSE(FilesAssociated()) << c.Name;
        EXPECT_EQ(fs::exists(list), c.Mimeapps.has_value()) << c.Name;
        if (c.Mimeapps) {
            EXPECT_EQ(ReadBytes(list), *c.Mimeapps) << c.Name;
        }
        EXPECT_FALSE(fs::exists(AssociationFilesNow().DesktopEntry)) << c.Name;
        EXPECT_FALSE(fs::exists(AssociationFilesNow().MimePackage)) << c.Name;
        EXPECT_TRUE(fs::exists(otherEntry)) << c.Name;
        EXPECT_TRUE(fs::exists(otherPackage)) << c.Name;
    }
}

TEST(FileAssociation, AFileThatCannotBeWrittenIsReported) {
    UserFolders folders;
    // A file where the applications folder should be.
    WriteBytes(folders.Data() / "applications", "not a folder");
    // The error names the entry relative to the data folder, then the system's error text, and
    // nothing counts as associated.
    const auto error = AssociateFiles("/usr/bin/vellumark", "C:");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("applications/vellumark.desktop could not be written. Error "),
              std::string::npos)
        << *error;
    EXPECT_FALSE(FilesAssociated());
}

// The drives are a removable stick E, a network share F and a fixed folder G. Only a program on G,
// or outside every listed drive, gets the question. Each case runs with a no and a yes answer, and
// the association exists afterwards only when asked and answered yes. It is removed before the
// next pass so each pass starts unassociated.
TEST(FileAssociation, TheFirstRunAsksOnlyWhenTheProgramLiesOnAFixedDrive) {
    UserFolders folders;
    DriveSources sources;
    sources.UserDataHome = folders.Data();
    sources.DrivesVariable = "E=/media/stick:removable;F=/srv/share:network;G=/opt/apps:fixed";
    const DriveTable drives = DriveTable::Build(sources);
    struct Case {
        fs::path Program;
        bool Asked;
    };
    const std::vector<Case> cases{
        {folders.Data() / "bin" / "vellumark", true},
        {"/opt/apps/Vellumark/vellumark", true},
        {"/media/stick/Vellumark/vellumark", false},
        {"/srv/share/vellumark", false},
    };
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            ScriptedPromptService prompts;
            prompts.QueueAnswer(yes);
            OfferAssociation(prompts, drives, c.Program, "E:");
            ASSERT_EQ(prompts.Questions().size(), c.Asked ? 1u : 0u) << c.Program;
            if (c.Asked) {
                EXPECT_EQ(prompts.Prompts()[0].Title.toStdString(), "Set File Association?");
                EXPECT_EQ(prompts.Questions()[0].toStdString(),
                          "Would you like to associate subject transfer files with Vellumark?\r\n"
                          "If you do, you will be able to double click on a vmst subject "
                          "transfer file to import it.");
            }
            EXPECT_EQ(FilesAssociated(), c.Asked && yes) << c.Program;
            if (FilesAssociated()) {
                ASSERT_FALSE(DisassociateFiles());
            }
        }
    }
}

// A store on the drive E of the association and the environment the program starts in.
struct StickStore {
    // Writes a minimal store under stick/Harrowmere/Vellumark. VELLUMARK_DRIVES names the stick as
    // removable drive E, and the offscreen platform lets the program run without a display.
    // XDG_RUNTIME_DIR points at an owner-only folder in the temporary root.
    explicit StickStore(const UserFolders& folders)
        : Stick(folders.Root() / "stick"), Store(Stick / "Harrowmere" / "Vellumark") {
        fs::create_directories(Store);
        WriteBytes(Store / "Subjects.txt", "\"Red\",255\r\n");
        WriteBytes(Store / "Projects.txt", " 2 \r\n1,\"Essay\",\"Red\",90000,0,-1,\"\"\r\n");
        WriteBytes(Store / "Completed.txt", "");
        WriteBytes(Store / "Update.ini",
                   "\"https://updates.vellumark.org/updates/vm_update\",0,0,0,30\r\n");
        const fs::path runtime = folders.Root() / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        Environment.insert(QStringLiteral("VELLUMARK_DRIVES"),
                           QString::fromStdString("E=" + Stick.string() + ":removable"));
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString(runtime.string()));
    }

    // Starts a command in a session of its own, waits until the store holds title, then
    // ends the command and everything it started. Returns the projects file.
    std::string RunUntilImported(const std::vector<std::string>& command,
                                 const std::string& title) const {
        QStringList arguments;
        for (std::size_t i = 0; i < command.size(); ++i)
            arguments << QString::fromStdString(command[i]);
        QProcess started;
        started.setProcessEnvironment(Environment);
        started.setWorkingDirectory(QString::fromStdString(Stick.parent_path().string()));
        started.setProcessChannelMode(QProcess::ForwardedChannels);
        // setsid puts the command in a new session and process group. The negative pid below then
        // signals the program and everything it started, such as the program that xdg-open
        // launches.
        started.start(QStringLiteral("setsid"), arguments);
        EXPECT_TRUE(started.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        // Polls the projects file every 100 ms for up to 20 seconds. The file is returned even if
        // the title never appears, so the caller's check reports what was there.
        while (ReadBytes(Store / "Projects.txt").find(title) == std::string::npos &&
               waited.elapsed() < 20000)
            QThread::msleep(100);
        const std::string projects = ReadBytes(Store / "Projects.txt");
        // A pid of 0 means nothing started. kill with -0 would signal the test's own process
        // group, so that case is skipped.
        if (const auto id = started.processId(); id > 0)
            ::kill(-static_cast<pid_t>(id), SIGTERM);
        // If setsid's child has not ended five seconds after SIGTERM, it is killed outright.
        if (!started.waitForFinished(5000)) {
            started.kill();
            started.waitForFinished(5000);
        }
        return projects;
    }

    fs::path Stick;
    fs::path Store;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};

const std::string MathsTransfer =
    "\"Maths\",65280\r\n7,\"Quadratics\",\"Maths\",90010,0,-1,\"\"\r\n";

// The real program, started through the entry as the desktop starts it, with the drive E of
// the association, imports the file it is given; its folder's name needs every kind of
// quoting.
TEST(FileAssociation, TheEntryStartsTheProgramOnItsDriveWithTheFile) {
    UserFolders folders;
    const StickStore stick(folders);
    // The folder name has quotes, a dollar sign and a percent sign, so the Exec line needs every
    // kind of escaping.
    const fs::path folder = folders.Root() / "My \"Programs\" $HOME 100%";
    fs::create_directories(folder);
    const fs::path program = folder / "vellumark";
    // A symbolic link to the built program, so the path the entry names lies in this folder.
    fs::create_symlink(VELLUMARK_PROGRAM, program);
    const fs::path file = folders.Root() / "Downloads" / "maths (1).vmst";
    fs::create_directories(file.parent_path());
    WriteBytes(file, MathsTransfer);

    ASSERT_FALSE(AssociateFiles(program, "E:"));
    const auto arguments = DesktopStart(file.string());
    // The four arguments are env, the program, dir:E and the file.
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], "env"); // for the "%" of its folder
    EXPECT_EQ(arguments[1], program.string());
    EXPECT_EQ(arguments[2], "dir:E");

    const std::string projects = stick.RunUntilImported(arguments, "Quadratics");
    EXPECT_NE(projects.find("Quadratics"), std::string::npos) << projects;
    // The seeded Essay must remain, so the import adds to the store instead of replacing it.
    EXPECT_NE(projects.find("Essay"), std::string::npos) << projects;
    EXPECT_NE(ReadBytes(stick.Store / "Subjects.txt").find("\"Maths\""), std::string::npos);
}

// The desktop's own opener, xdg-open, with a transfer file and with a vellink: link to one
// on a server of the test.
TEST(FileAssociation, XdgOpenHandsTransferFilesAndLinksToTheProgram) {
    UserFolders folders;
    StickStore stick(folders);
    // xdg-open looks up MIME types only on a display; a name that is no display keeps
    // everything off every X server (the program runs offscreen anyway).
    stick.Environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":no-server"));
    const fs::path program = folders.Root() / "bin" / "vellumark";
    fs::create_directories(program.parent_path());
    fs::create_symlink(VELLUMARK_PROGRAM, program);
    ASSERT_FALSE(AssociateFiles(program, "E:"));

    const fs::path file = folders.Root() / "Downloads" / "maths.vmst";
    fs::create_directories(file.parent_path());
    WriteBytes(file, MathsTransfer);
    std::string projects = stick.RunUntilImported({"xdg-open", file.string()}, "Quadratics");
    EXPECT_NE(projects.find("Quadratics"), std::string::npos) << projects;

    const std::string chemistry =
        "\"Chemistry\",255\r\n8,\"Titration\",\"Chemistry\",90020,0,-1,\"\"\r\n";
    // The server answers every request with the chemistry transfer file and closes the connection.
    // Exactly one recorded request shows the link was fetched once.
    test::TestServer server([&](test::ServerConnection& connection, const std::string&) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(chemistry.size()) +
                        "\r\nConnection: close\r\n\r\n" + chemistry);
    });
    // The vellink: prefix sends the server's URL to the program through the scheme handler;
    // xdg-open does not fetch it itself.
    projects = stick.RunUntilImported({"xdg-open", "vellink:" + server.Url("/chemistry.vmst")},
                                      "Titration");
    EXPECT_NE(projects.find("Titration"), std::string::npos) << projects;
    EXPECT_EQ(server.Requests().size(), 1u);
}

} // namespace
} // namespace vm
