#pragma once

#include "app/program.h"
#include "core/desktop/drive_table.h"
#include "tests/support/neutral_hooks.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_store.h"

#include <string>

namespace vm::test {

// The program as main() makes it, with drive E a temporary folder, started from E's root,
// the user's own data folder another temporary folder, and every question answered by a
// script. Its start-up steps do nothing until windows connect them. Fixtures derive from it
// and write the store's files.
struct ProgramOnDrive {
    ProgramOnDrive() {
        UseDrives("E=" + store.Root().string());
        program.WorkingDirectory = store.Root();
        program.Prompts = &prompts;
        program.Hooks = NeutralHooks();
    }

    // Drives as VELLUMARK_DRIVES gives them ("E=<folder>[:kind];F=...").
    void UseDrives(const std::string& variable) {
        DriveSources sources;
        sources.UserDataHome = home.Root();
        sources.DrivesVariable = variable;
        program.Drives = DriveTable::Build(sources);
    }

    TempStore store;
    TempStore home;
    ScriptedPromptService prompts;
    Program program;
};

} // namespace vm::test
