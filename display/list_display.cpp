/*
 * Holds the windows of the list display and routes calls between them. The constructor makes the
 * clock, panel and handle at once. The scroll bar is made and dropped on demand, and the panel's
 * build fills the bars. Calls to the menu bar, the information window and the view bar go through
 * function members that those windows set, and each is checked before use. With no window
 * registered, a placement call does nothing, a message is dropped and an undo offer becomes a
 * plain message.
 */
#include "display/list_display.h"

#include "core/store/undo_snapshot.h"

#include <utility>

#include "display/bar_clock.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "display/list_scroll_bar.h"
#include "display/project_bar.h"

namespace vm {

ListDisplay::ListDisplay(AppState& state, PromptService& prompts, DisplayActions actions)
    : m_state(state), m_prompts(prompts), m_actions(std::move(actions)),
      m_clock(std::make_unique<BarClock>(*this)), m_panel(std::make_unique<ListPanel>(*this)),
      m_handle(std::make_unique<ListHandle>(*this)) {}

ListDisplay::~ListDisplay() {
    // The scroll bar and the bars reach the panel; they go first. Bars belong to the panel.
    m_scrollBar.reset();
    m_bars.clear();
    // The handle, the panel and the clock then go in the reverse of the order the constructor made
    // them.
    m_handle.reset();
    m_panel.reset();
    m_clock.reset();
}

ListPanel& ListDisplay::Panel() {
    return *m_panel;
}

ListHandle& ListDisplay::Handle() {
    return *m_handle;
}

BarClock& ListDisplay::Clock() {
    return *m_clock;
}

void ListDisplay::Movement() {
    m_panel->Movement();
}

ListScrollBar* ListDisplay::ScrollBarWindow() const {
    return m_scrollBar.get();
}

ListScrollBar& ListDisplay::OpenScrollBar() {
    if (!m_scrollBar)
        m_scrollBar = std::make_unique<ListScrollBar>(*this);
    return *m_scrollBar;
}

void ListDisplay::CloseScrollBar() {
    m_scrollBar.reset();
}

bool ListDisplay::ScrollBarVisible() const {
    return m_scrollBar && m_scrollBar->isVisible();
}

ProjectBar* ListDisplay::BarOf(std::int32_t projectIndex) const {
    if (projectIndex < 0 || static_cast<std::size_t>(projectIndex) >= m_bars.size())
        return nullptr;
    // Indexes that are negative or past the end give null. data() also gives null for a slot whose
    // bar was deleted, because the QPointer cleared itself.
    return m_bars[static_cast<std::size_t>(projectIndex)].data();
}

void ListDisplay::BuildList() {
    // DisplayCount is a count, so the last index is DisplayCount - 1. A count of 0 passes -1, and
    // the panel's build turns that into an empty column.
    m_panel->BuildList(m_state.DisplayCount - 1);
}

void ListDisplay::PlaceAgain() {
    // BringToFront is cleared for this placing, so the panel's ShowWindow shows windows without
    // raising them. It is restored to its earlier value afterwards.
    const bool bringToFront = m_state.BringToFront;
    m_state.BringToFront = false;
    if (m_state.ViewMode == ViewMode::Normal) {
        if (m_panel->isVisible()) {
            m_panel->PlaceList();
            // A column that had slid away is back at the new edge; it may slide again.
            if (m_state.Settings.ListDocked && m_state.Settings.SlideProjects == 1)
                m_panel->StartWaitTimer();
        }
    } else if (m_actions.RefreshDisplay) {
        m_actions.RefreshDisplay();
    }
    m_state.BringToFront = bringToFront;
    if (PlaceInfoWindow)
        PlaceInfoWindow();
    if (PlaceViewBar)
        PlaceViewBar();
}

void ListDisplay::ShowMessage(const QString& message, InfoLevel critical) {
    if (ShowMessageHandler)
        ShowMessageHandler(message, critical);
}

void ListDisplay::OfferUndo(const QString& message, InfoLevel critical) {
    // The Undo button is offered only when the snapshot could be sealed and an information window
    // has set its handler. Otherwise the same message still shows, without the button.
    if (SealUndoSnapshot(m_state) && OfferUndoHandler)
        OfferUndoHandler(message, critical);
    else
        ShowMessage(message, critical);
}

} // namespace vm
