#pragma once

#include "core/app_state.h"
#include "display/display_actions.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vm {

class BarClock;
class ListPanel;
class ListHandle;
class ProjectBar;
class PromptService;
class ListScrollBar;

// Owns the windows of the list display (panel, handle, bars, menu bar, scroll bar,
// information window) and the state they share, so each window reaches the others here.
class ListDisplay {
public:
    ListDisplay(AppState& state, PromptService& prompts, DisplayActions actions);
    ~ListDisplay();
    ListDisplay(const ListDisplay&) = delete;
    ListDisplay& operator=(const ListDisplay&) = delete;

    AppState& State() { return m_state; }
    PromptService& Prompts() { return m_prompts; }
    const DisplayActions& Actions() const { return m_actions; }
    DisplayActions& Actions() { return m_actions; }

    ListPanel& Panel();
    ListHandle& Handle();
    // The shared timers of the column's bars.
    BarClock& Clock();

    // The menu bar and the information window register themselves here when they are made.
    // The list build places the menu bar under the column; a click on a bar asks the menu
    // bar to open the project dialog; messages go to the information window.
    QWidget* MenuBarWindow = nullptr;
    std::function<void(std::int32_t projectIndex)> PrepareShowProjProp;
    std::function<void(const QString& message, InfoLevel critical)> ShowMessageHandler;
    // The same with an Undo button for the action whose snapshot State().Undo keeps.
    std::function<void(const QString& message, InfoLevel critical)> OfferUndoHandler;
    // Set by the information window and the view bar: place an open window again.
    std::function<void()> PlaceInfoWindow;
    std::function<void()> PlaceViewBar;

    // The screens or the work area changed (State().Screen holds the new measures): the list
    // (or the map of due dates), the menu bar, the information window and the view bar are
    // placed again, without taking the focus or raising anything.
    void PlaceAgain();

    // The mouse is over the list: keeps a docked column from sliding away.
    void Movement();

    // The scroll bar exists only while the column does not fit on the screen.
    ListScrollBar* ScrollBarWindow() const;
    ListScrollBar& OpenScrollBar();
    void CloseScrollBar();
    bool ScrollBarVisible() const;

    // The bar window of each project, by its index in ProjectList (null when it has none).
    std::vector<QPointer<ProjectBar>>& Bars() { return m_bars; }
    ProjectBar* BarOf(std::int32_t projectIndex) const;

    // The list build, from DisplayOrder entries 0 to DisplayCount - 1.
    void BuildList();
    // Sends a message to the information window (dropped when there is none).
    void ShowMessage(const QString& message, InfoLevel critical);
    // Tells about an undoable action that has been saved: the files it left are noted with
    // its snapshot, and the information window offers to undo it while the message shows.
    void OfferUndo(const QString& message, InfoLevel critical);

    // Shared list state
    std::int32_t BarCount = 0;
    bool HandleDragging = false;
    QDateTime DisplayDate; // the time of the last build

private:
    AppState& m_state;
    PromptService& m_prompts;
    DisplayActions m_actions;
    std::unique_ptr<BarClock> m_clock;
    std::unique_ptr<ListPanel> m_panel;
    std::unique_ptr<ListHandle> m_handle;
    std::unique_ptr<ListScrollBar> m_scrollBar;
    std::vector<QPointer<ProjectBar>> m_bars;
};

} // namespace vm
