// Kills a real process with SIGKILL while it saves a store of 2,000 projects and
// synchronises it with a backup drive, at random moments and right as a temporary file is
// created; after each kill it checks that every data file, on both drives and among the
// kept copies, is one complete version, then runs the program's start-up and checks that no
// temporary file survives it.
//   crash_loop [rounds] [seed]
// The seed makes a run repeatable (kills at temporary files exactly, at moments closely).

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program.h"
#include "app/startup.h"
#include "core/backup/sync_state.h"
#include "core/desktop/drive_table.h"
#include "core/files/backup_copy.h"
#include "core/files/posix_file.h"
#include "core/files/text_file.h"
#include "core/store/data_files.h"
#include "core/store/store_lists.h"
#include "sharing/backup_sync.h"
#include "tests/support/neutral_hooks.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

namespace {

namespace fs = std::filesystem;
using namespace vm;

constexpr int ProjectCount = 2000;
constexpr int SubjectCount = 5;
constexpr std::int32_t FirstHeader = 10000; // NextProjectID of version 0

struct Drives {
    fs::path LocalRoot, StickRoot, LocalStore, StickStore;

    DriveTable Table() const {
        DriveSources sources;
        sources.UserDataHome = LocalRoot;
        sources.DrivesVariable =
            "E=" + LocalRoot.string() + ":removable;F=" + StickRoot.string() + ":removable";
        return DriveTable::Build(sources);
    }
    std::vector<fs::path> Folders() const {
        return {LocalStore, LocalStore / ReplacedFolderName, StickStore,
                StickStore / ReplacedFolderName};
    }
};

// Version v of the store: every title and subject name carries v, and so does the header.
void FillVersion(AppState& state, int v) {
    state.NextProjectID = FirstHeader + v;
    state.SubjectList.clear();
    for (int k = 0; k < SubjectCount; ++k)
        state.SubjectList.push_back({"Subject " + std::to_string(k) + " v" + std::to_string(v),
                                     Colour::FromStored(0x102030 * k), false});
    state.ProjectList.clear();
    for (int id = 1; id <= ProjectCount; ++id) {
        ProjectRecord project;
        project.ID = id;
        project.Title = "Project " + std::to_string(id) + " v" + std::to_string(v);
        project.Subject = state.SubjectList[static_cast<std::size_t>(id % SubjectCount)].Name;
        project.DueDate = 45000 + id;
        project.Weighting = id % 100;
        project.Notes = "line one|line two of v" + std::to_string(v);
        project.Recurrence =
            id % 10 == 0 ? static_cast<RecurrenceKind>(v % 3 + 1) : RecurrenceKind::Never;
        state.ProjectList.push_back(std::move(project));
    }
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    std::exit(1);
}

// The worker: saves version after version, half of them through the other drive as a second
// computer would, and synchronises after each; reports each finished version on fd.
[[noreturn]] void Work(const Drives& drives, int firstVersion, int fd) {
    AppState state;
    state.DataFolder = drives.LocalStore;
    state.Settings.BackupDrive = 'F';
    state.Settings.ShowAllMessages = 1;
    ScriptedPromptService prompts;
    const DriveTable table = drives.Table();
    SharingContext context{state, prompts, table};
    context.Beep = [] {
    };
    context.ShowMessage = [](const QString&, InfoLevel) {
    };
    context.ShowErrorMessage = [](const FileError&) {
    };
    context.ReloadStore = [&state] {
        LoadSubjects(state);
        LoadProjects(state);
    };
    for (int v = firstVersion;; ++v) {
        if (v % 4 == 3) {
            AppState other;
            other.DataFolder = drives.StickStore;
            FillVersion(other, v);
            SaveProjects(other);
        } else {
            FillVersion(state, v);
            SaveProjects(state);
            SaveSubjects(state);
        }
        SynchroniseBackup(context, SyncDirection::Norm);
        if (::write(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v))
            ::_exit(3);
    }
}

// One synchronisation of the store in localStore with drive F, without windows.
void Synchronise(const fs::path& localStore, const DriveTable& table) {
    AppState state;
    state.DataFolder = localStore;
    state.Settings.BackupDrive = 'F';
    ScriptedPromptService prompts;
    SharingContext context{state, prompts, table};
    context.Beep = [] {
    };
    context.ShowMessage = [](const QString&, InfoLevel) {
    };
    context.ReloadStore = [&state] {
        LoadSubjects(state);
        LoadProjects(state);
    };
    SynchroniseBackup(context, SyncDirection::Norm);
}

// The exact bytes of each version's files, made by the program's own writers.
class Versions {
public:
    explicit Versions(fs::path scratch) : m_scratch(std::move(scratch)) {}

    const std::string& Bytes(int v, std::string_view file) {
        auto found = m_bytes.find({v, std::string(file)});
        if (found != m_bytes.end())
            return found->second;
        fs::create_directories(m_scratch);
        AppState state;
        state.DataFolder = m_scratch;
        FillVersion(state, v);
        if (SaveProjects(state) || SaveSubjects(state))
            Fail("cannot write the expected files");
        for (const std::string_view name : {ProjectsFileName, RecurringFileName, SubjectsFileName})
            m_bytes[{v, std::string(name)}] = test::ReadBytes(m_scratch / name);
        return m_bytes.at({v, std::string(file)});
    }

private:
    fs::path m_scratch;
    std::map<std::pair<int, std::string>, std::string> m_bytes;
};

// The version a file names in its first number or first subject, or -1.
int VersionNamed(const std::string& bytes, std::string_view file) {
    if (file == ProjectsFileName)
        return std::atoi(bytes.c_str()) - FirstHeader;
    const auto at = bytes.find(" v");
    return at == std::string::npos ? -1 : std::atoi(bytes.c_str() + at + 2);
}

// A file that a merge of two versions wrote: every line reads and the list is whole (every
// project once, every subject), though its entries may come from both versions.
bool WholeMerge(const std::string& bytes, std::string_view file) {
    const std::string text(bytes);
    if (file == RecurringFileName) {
        std::vector<ProjectRecord> none;
        return !ApplyRecurrencesText(text, none).DamagedLine;
    }
    if (file == SubjectsFileName) {
        const SubjectsRead read = ReadSubjectsText(text);
        return !read.DamagedLine && read.Subjects.size() == static_cast<std::size_t>(SubjectCount);
    }
    const ProjectsRead read = ReadProjectsText(text);
    if (read.DamagedLine || read.Projects.size() != static_cast<std::size_t>(ProjectCount))
        return false;
    std::vector<bool> seen(ProjectCount + 1, false);
    for (const auto& project : read.Projects) {
        if (project.ID < 1 || project.ID > ProjectCount ||
            seen[static_cast<std::size_t>(project.ID)])
            return false;
        seen[static_cast<std::size_t>(project.ID)] = true;
    }
    return true;
}

// Each data file is one complete version no newer than the one being written, or a whole
// merge of such versions.
void CheckComplete(Versions& versions, const fs::path& path, std::string_view file, int newest,
                   const std::string& where) {
    std::error_code error;
    if (!fs::exists(path, error))
        return; // a kept copy of a file the store does not have yet
    const std::string bytes = test::ReadBytes(path);
    if (file == RecurringFileName) {
        for (int v = 0; v < 3; ++v)
            if (bytes == versions.Bytes(v, file))
                return;
        if (WholeMerge(bytes, file))
            return;
        Fail(where + ": " + path.string() + " is not a complete recurring file");
    }
    const int v = VersionNamed(bytes, file);
    if (v >= 0 && v <= newest && bytes == versions.Bytes(v, file))
        return;
    if (v >= 0 && v <= newest + 1 && WholeMerge(bytes, file))
        return;
    Fail(where + ": " + path.string() + " is not one complete version (named " + std::to_string(v) +
         ", newest possible " + std::to_string(newest) + ")");
}

void CheckStores(Versions& versions, const Drives& drives, int newest, const std::string& where) {
    for (const fs::path& store : {drives.LocalStore, drives.StickStore}) {
        for (const std::string_view file : {ProjectsFileName, RecurringFileName, SubjectsFileName})
            CheckComplete(versions, store / file, file, newest, where);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(store / ReplacedFolderName, error)) {
            const std::string name = entry.path().filename().string();
            if (IsTemporaryFileName(name))
                continue;
            for (const std::string_view file : {ProjectsFileName, SubjectsFileName}) {
                const std::string stem = fs::path(file).stem().string() + " ";
                if (name.starts_with(stem) && !name.starts_with("Recuring"))
                    CheckComplete(versions, entry.path(), file, newest, where);
            }
            if (name.starts_with("Recuring projects "))
                CheckComplete(versions, entry.path(), RecurringFileName, newest, where);
        }
        const fs::path state = store / SyncStateFileName;
        if (fs::exists(state, error)) {
            const std::string bytes = test::ReadBytes(state);
            if (!bytes.ends_with("\r\n") || LoadSyncState(store).StoreID.empty())
                Fail(where + ": " + state.string() + " is cut short");
        }
        for (const auto& entry : fs::directory_iterator(store, error))
            if (entry.path().filename().string().find("(damaged ") != std::string::npos)
                Fail(where + ": a file was read as damaged: " + entry.path().string());
    }
}

std::vector<fs::path> TemporaryFiles(const Drives& drives) {
    std::vector<fs::path> found;
    for (const fs::path& folder : drives.Folders()) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (IsTemporaryFileName(entry.path().filename().string()))
                found.push_back(entry.path());
    }
    return found;
}

// The next start of the program, as if a minute had passed since the kill: the real
// start-up sequence, without windows.
void StartProgram(const Drives& drives, const std::string& where) {
    for (const fs::path& leftover : TemporaryFiles(drives))
        fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    ScriptedPromptService prompts;
    Program program;
    program.Drives = drives.Table();
    program.WorkingDirectory = drives.LocalRoot;
    program.Prompts = &prompts;
    program.Hooks = test::NeutralHooks();
    if (Main(program) != StartupResult::Running)
        Fail(where + ": the program did not start");
    if (!prompts.Prompts().empty())
        Fail(where + ": the start said: " + prompts.Prompts()[0].Text.toStdString());
    if (const auto left = TemporaryFiles(drives); !left.empty())
        Fail(where + ": a temporary file survived the start: " + left[0].string());
    if (program.State.ProjectList.size() != static_cast<std::size_t>(ProjectCount))
        Fail(where + ": the start loaded " + std::to_string(program.State.ProjectList.size()) +
             " projects");
}

// Waits until the nth temporary file is created in the watched folders; false after timeout.
bool WaitForTemporaryFiles(int inotify, int nth, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    alignas(inotify_event) char buffer[8192];
    while (nth > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{inotify, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t got = ::read(inotify, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && IsTemporaryFileName(event->name))
                --nth;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

// ---- Merges cut short ----

// A project added in version k on this computer, or on the stick by another computer.
std::string AddedTitle(bool onStick, int k) {
    return (onStick ? "Stick " : "Local ") + std::to_string(k);
}

void AddProject(const fs::path& store, std::int32_t id, const std::string& title) {
    AppState state;
    state.DataFolder = store;
    LoadSubjects(state);
    LoadProjects(state);
    ProjectRecord project;
    project.ID = id;
    project.Title = title;
    project.Subject = "Maths";
    project.DueDate = 45000;
    project.Recurrence = id % 3 == 0 ? RecurrenceKind::Weekly : RecurrenceKind::Never;
    state.ProjectList.push_back(std::move(project));
    if (SaveProjects(state))
        ::_exit(4);
}

// The worker of the merge rounds: per version, this computer adds a project, another
// computer adds one on the stick, and the two are merged; reports each finished version.
[[noreturn]] void MergeWork(const Drives& drives, int firstVersion, int fd) {
    const DriveTable table = drives.Table();
    for (int v = firstVersion;; ++v) {
        AddProject(drives.LocalStore, 100000 + v, AddedTitle(false, v));
        AddProject(drives.StickStore, 200000 + v, AddedTitle(true, v));
        Synchronise(drives.LocalStore, table);
        if (::write(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v))
            ::_exit(3);
    }
}

std::vector<std::string> TitlesIn(const fs::path& store, const std::string& where) {
    const auto text = ReadText(store / ProjectsFileName);
    if (!text)
        Fail(where + ": cannot read " + (store / ProjectsFileName).string());
    const ProjectsRead read = ReadProjectsText(*text);
    if (read.DamagedLine)
        Fail(where + ": " + (store / ProjectsFileName).string() + " is damaged");
    std::vector<std::string> titles;
    for (const auto& project : read.Projects)
        titles.push_back(project.Title);
    return titles;
}

// After a kill and one more synchronisation, both stores hold every project added in a
// finished version, and the first ones of the store, each once.
void CheckNothingLost(const Drives& drives, const std::vector<int>& finished,
                      const std::string& where) {
    for (const fs::path& store : {drives.LocalStore, drives.StickStore}) {
        std::vector<std::string> titles = TitlesIn(store, where);
        std::sort(titles.begin(), titles.end());
        for (const int k : finished)
            for (const bool onStick : {false, true})
                if (!std::binary_search(titles.begin(), titles.end(), AddedTitle(onStick, k)))
                    Fail(where + ": \"" + AddedTitle(onStick, k) + "\" is lost from " +
                         store.string());
        if (std::adjacent_find(titles.begin(), titles.end()) != titles.end())
            Fail(where + ": a project is twice in " + store.string());
        for (int id = 1; id <= 200; ++id)
            if (!std::binary_search(titles.begin(), titles.end(),
                                    "Project " + std::to_string(id) + " v0"))
                Fail(where + ": project " + std::to_string(id) + " is lost from " + store.string());
    }
    if (ReadText(drives.LocalStore / RecurringFileName) !=
        ReadText(drives.StickStore / RecurringFileName))
        Fail(where + ": the recurrences differ after a synchronisation");
}

// Kills the merge worker at random moments and at temporary files, then synchronises once
// more and checks that nothing any finished version added is lost.
void MergeRounds(const fs::path& root, int rounds, std::mt19937& random) {
    Drives drives;
    drives.LocalRoot = root / "merge-local";
    drives.StickRoot = root / "merge-stick";
    drives.LocalStore = drives.LocalRoot / "Harrowmere" / "Vellumark";
    drives.StickStore = drives.StickRoot / "Harrowmere" / "Vellumark";
    for (const fs::path& folder : drives.Folders())
        fs::create_directories(folder);
    {
        AppState state;
        state.DataFolder = drives.LocalStore;
        FillVersion(state, 0);
        state.ProjectList.resize(200);
        if (SaveProjects(state) || SaveSubjects(state))
            Fail("cannot make the merge store");
        test::WriteBytes(drives.LocalStore / "Completed.txt", "");
    }
    const DriveTable table = drives.Table();
    Synchronise(drives.LocalStore, table);

    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0)
        Fail("no inotify");
    for (const fs::path& folder : drives.Folders())
        ::inotify_add_watch(inotify, folder.c_str(), IN_CREATE);
    std::vector<int> finished; // versions whose synchronisation ended
    int first = 1;
    for (int round = 1; round <= rounds; ++round) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            Fail("no pipe");
        for (char buffer[8192]; ::read(inotify, buffer, sizeof buffer) > 0;) {
        }
        const pid_t worker = ::fork();
        if (worker < 0)
            Fail("cannot fork");
        if (worker == 0) {
            ::close(pipe[0]);
            MergeWork(drives, first, pipe[1]);
        }
        ::close(pipe[1]);
        if (random() % 2 == 0)
            WaitForTemporaryFiles(inotify, static_cast<int>(random() % 20) + 1,
                                  std::chrono::seconds(10));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200000));
        ::kill(worker, SIGKILL);
        int status = 0;
        ::waitpid(worker, &status, 0);
        if (!WIFSIGNALED(status))
            Fail("the merge worker ended by itself");
        int last = first - 1;
        for (int v = 0; ::read(pipe[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) {
            finished.push_back(v);
            last = v;
        }
        ::close(pipe[0]);

        // The next start: its leftovers are old by then, and it synchronises.
        for (const fs::path& leftover : TemporaryFiles(drives))
            fs::last_write_time(leftover,
                                fs::file_time_type::clock::now() - std::chrono::minutes(2));
        // The start sweeps its own store; the synchronisation sweeps the stick's.
        for (const fs::path& folder : {drives.LocalStore, drives.LocalStore / ReplacedFolderName})
            RemoveLeftoverTemporaryFiles(folder, std::chrono::system_clock::now());
        Synchronise(drives.LocalStore, table);
        CheckNothingLost(drives, finished, "merge round " + std::to_string(round));
        if (const auto left = TemporaryFiles(drives); !left.empty())
            Fail("merge round " + std::to_string(round) +
                 ": a temporary file survived the synchronisation: " + left[0].string());
        // The version being written when the kill came may be there, or not: skipped.
        first = last + 2;
    }
    ::close(inotify);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
    const unsigned seed =
        argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 20261213U;
    std::mt19937 random(seed);
    test::TempStore work;
    Drives drives;
    drives.LocalRoot = work.Root() / "local";
    drives.StickRoot = work.Root() / "stick";
    drives.LocalStore = drives.LocalRoot / "Harrowmere" / "Vellumark";
    drives.StickStore = drives.StickRoot / "Harrowmere" / "Vellumark";
    for (const fs::path& folder : drives.Folders())
        fs::create_directories(folder);
    Versions versions(work.Root() / "expected");

    // Version 0 on both drives, synchronised on exit and every 90 seconds to drive F.
    {
        AppState state;
        state.DataFolder = drives.LocalStore;
        FillVersion(state, 0);
        if (SaveProjects(state) || SaveSubjects(state))
            Fail("cannot make the store");
        test::WriteBytes(drives.LocalStore / "Completed.txt", "");
        test::WriteBytes(drives.LocalStore / "Local Settings", std::string{'\0', 'F'});
    }
    StartProgram(drives, "first start");
    // The first synchronisation fills the stick and keeps the lists both hold, the base of
    // every later merge.
    Synchronise(drives.LocalStore, drives.Table());

    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify < 0)
        Fail("no inotify");
    for (const fs::path& folder : drives.Folders())
        ::inotify_add_watch(inotify, folder.c_str(), IN_CREATE);

    int done = 0; // every version up to this one was saved and synchronised whole
    int atTemporaryFile = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds; ++round) {
        const int first = done + 1;
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            Fail("no pipe");
        // Drain what the previous round left, so the count starts with this worker.
        for (char buffer[8192]; ::read(inotify, buffer, sizeof buffer) > 0;) {
        }
        const pid_t worker = ::fork();
        if (worker < 0)
            Fail("cannot fork");
        if (worker == 0) {
            ::close(pipe[0]);
            Work(drives, first, pipe[1]);
        }
        ::close(pipe[1]);

        const bool atTemporary = random() % 2 == 0;
        if (atTemporary) {
            // A version writes some ten temporary files; kill at one of the first thirty.
            const int nth = static_cast<int>(random() % 30) + 1;
            if (WaitForTemporaryFiles(inotify, nth, std::chrono::seconds(10)))
                ++atTemporaryFile;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 400000));
        }
        ::kill(worker, SIGKILL);
        int status = 0;
        ::waitpid(worker, &status, 0);
        if (!WIFSIGNALED(status))
            Fail("the worker ended by itself");
        for (int v = 0; ::read(pipe[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);)
            done = v;
        ::close(pipe[0]);

        const std::string where = "round " + std::to_string(round);
        // The version being written when the kill came may be there, or the one before it.
        CheckStores(versions, drives, done + 1, where);
        StartProgram(drives, where);
        CheckStores(versions, drives, done + 1, where + " after the start");
        done += 1; // the next worker writes versions that are surely new
    }
    ::close(inotify);
    const int mergeRounds = rounds / 2;
    MergeRounds(work.Root(), mergeRounds, random);
    const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count() /
                         1000.0;
    std::printf("%d kills (%d at a temporary file), %d versions, %d kills during merges, %.1f s\n",
                rounds, atTemporaryFile, done, mergeRounds, seconds);
    return 0;
}
