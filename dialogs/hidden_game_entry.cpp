#include "dialogs/hidden_game_entry.h"

#include "dialogs/project_dialog.h"

namespace vm {

void PlayHiddenGame(EditingContext& context, ProjectDialog& dialog) {
    static_cast<void>(context);
    dialog.ShowAndWait();
}

} // namespace vm
