#include "dialogs/editing_context.h"

namespace vm {

// Without OfferUndo the message shows without an Undo button; with neither callback set, nothing
// shows.
void OfferUndo(const EditingContext& context, const QString& message, InfoLevel critical) {
    if (context.OfferUndo)
        context.OfferUndo(message, critical);
    else if (context.ShowMessage)
        context.ShowMessage(message, critical);
}

} // namespace vm
