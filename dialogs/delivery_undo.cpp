/*
 * Guards a project dialog's save. The constructor keeps an undo snapshot only when a saved edit
 * turns a stored, undelivered, non-demonstration project into a delivered one. After the save, the
 * destructor either offers the undo or drops the snapshot.
 */
#include "dialogs/delivery_undo.h"

#include "core/store/data_files.h"
#include "core/store/undo_snapshot.h"
#include "dialogs/editing_context.h"

namespace vm {

DeliveryUndo::DeliveryUndo(EditingContext& context, std::int32_t index,
                           const std::optional<ProjectRecord>& edited, bool saved)
    : m_context(context) {
    AppState& state = context.State;
    // Each of these early returns leaves m_delivering false, so the destructor does nothing.
    if (!saved || !edited || index < 0 ||
        static_cast<std::size_t>(index) >= state.ProjectList.size())
        return;
    const ProjectRecord& stored = state.ProjectList[static_cast<std::size_t>(index)];
    if (edited->Class != ProjectClass::Delivered || stored.Class == ProjectClass::Delivered ||
        stored.Demonstration)
        return;
    m_delivering = true;
    m_id = stored.ID;
    m_title = edited->Title;
    KeepUndoSnapshot(state, "the delivery of " + m_title);
}

DeliveryUndo::~DeliveryUndo() {
    if (!m_delivering)
        return;
    AppState& state = m_context.State;
    // Found again by ID, since the save may have changed the project's place in the list.
    const std::int32_t index = FindProjectByID(state, m_id);
    // Archived: the save moved it to the history. Otherwise the save failed and said so.
    if (index < 0 || !state.ProjectList[static_cast<std::size_t>(index)].Archived) {
        // An unsealed snapshot of a delivery that did not take is dropped so that no undo for it
        // remains; a sealed one is left.
        if (state.Undo && !state.Undo->Sealed)
            state.Undo.reset();
        return;
    }
    OfferUndo(m_context,
              QStringLiteral("Delivered ") + QString::fromStdString(m_title) +
                  QStringLiteral("; it is in the history now."),
              InfoLevelOf(state.Settings.InfoOnTop));
}

} // namespace vm
