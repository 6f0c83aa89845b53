#pragma once

namespace vm {

struct Program;
class ProgramWindows;

// Why the system ends the program.
enum class SystemEnd {
    Signal,      // SIGTERM or SIGHUP
    SessionEnd,  // the session manager asks the program to save its data
    DisplayGone, // the connection to the X server broke; the toolkit ends the process next
};

// Ends the program as its close button does (settings, then the backup synchronisation,
// then the end), when the system asks for the end. An open project dialog's text is kept
// first as a draft for the next start. Nothing waits for an answer (Hooks.StopAsking); with
// the display gone no window is touched and messages go to standard error. Runs once.
void EndAtSystemRequest(Program& program, ProgramWindows& windows, SystemEnd reason);

} // namespace vm
