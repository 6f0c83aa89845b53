#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "display/menu_rules.h"

class QLabel;

namespace vm {

class ListDisplay;

// The pop-up menu under the menu bar: a column of entries, each running one command.
class PopupMenu : public QWidget {
    Q_OBJECT

public:
    static constexpr int EntryCount = 13;
    static_assert(EntryCount == MenuEntryCount);

    explicit PopupMenu(ListDisplay& display, QWidget* parent = nullptr);

    // Reads the view-switch caption and which commands are there, and resets the colours;
    // done when the menu is made and at every opening.
    void Load();

    // Places the menu at (mX, mY) in twips, moved left or above the menu bar (whose top is
    // altY) to stay on the screen; shows, activates and raises it above other windows.
    // With autoHide the menu closes when it loses the focus.
    void Display(std::int32_t mX, std::int32_t mY, std::int32_t altY, bool autoHide);

    // After Display from a key: highlights the first entry and takes the keyboard until the
    // menu is active (the column's windows never have the focus to pass it on) or closes.
    void TakeKeyboard();

    // The keys: Up and Down (Home, End) move the highlight over the available entries, Enter
    // and Space choose the highlighted one, an entry's access key chooses it, Escape closes
    // the menu. True when the key was used.
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);

    // The highlighted entry, -1 for none.
    int HighlightedEntry() const { return m_highlighted; }
    // Hides, resets and closes the menu.
    void CloseMenu();

    // Left and Right in a menu opened by a key: the menu closes and the keys go to the bar's
    // buttons, -1 to the one left of the menu's arrow, 1 to the one right of it.
    std::function<void(int step)> LeaveSideways;

    // Paints every entry in the button colours.
    void Reset();

    // The entry Buttl(index), index 0 to 12.
    QLabel* Entry(int index) const;

    // What the mouse does over an entry: moving paints it highlighted, releasing runs it.
    void HoverEntry(int index);
    void ChooseEntry(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void()> CommandOf(int index) const;
    int IndexOf(const QObject* entry) const;
    void PaintEntry(int index, bool highlighted);

    ListDisplay& m_display;
    std::array<QLabel*, EntryCount> m_entryLabels{};
    bool m_autoHide = false;
    bool m_keyboardTaken = false;
    int m_highlighted = -1;
};

} // namespace vm
