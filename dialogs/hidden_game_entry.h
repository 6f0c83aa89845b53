#pragma once

namespace vm {

struct EditingContext;
class ProjectDialog;

// Runs the two-player game inside the open project dialog and returns once the dialog has
// been hidden or Done was clicked; the dialog's fields are then read back as after any edit.
// Until the game is written, this shows the dialog as usual and waits for it.
void PlayHiddenGame(EditingContext& context, ProjectDialog& dialog);

} // namespace vm
