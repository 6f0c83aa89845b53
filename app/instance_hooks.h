#pragma once

namespace vm {

struct Program;
class SingleInstance;
class UnattendedPrompts;

// Connects the steps that belong to the running copy itself: the hand-over to a copy already
// running on the store, and the end of asking once the system ends the program.
void ConnectInstanceHooks(Program& program, SingleInstance& instance, UnattendedPrompts& prompts);

} // namespace vm
