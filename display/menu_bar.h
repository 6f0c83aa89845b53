#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

class QDateTime;
class QPushButton;
class QTimer;

namespace vm {

class HoverKeys;
class ListDisplay;
class PopupMenu;
class ProjectBar;

// The strip under the column of bars: add a project or a subject, manage subjects, open the
// menu, close the program. It also carries the program's background timers: the midnight
// check, the periodic backup synchronisation and the delayed opening of the project dialog.
// Registers itself with the display, which must outlive it.
class MenuBar : public QWidget {
    Q_OBJECT

public:
    explicit MenuBar(ListDisplay& display);
    ~MenuBar() override;

    // A click on a project bar: the project dialog opens shortly after, for the last index
    // asked for in that time, so a double click opens one dialog.
    void PrepareShowProjProp(std::int32_t projectIndex);

    // Opens the menu just under the bar (or above it near the bottom of the screen).
    void OpenMenu();
    // The same for the keyboard (the menu key or Alt+M over the column, or a shortcut): the
    // first entry is highlighted and the menu takes the keys, as no window of the column has
    // the focus to pass them on.
    void OpenMenuByKeyboard();

    // The bar's buttons by keyboard, reached from the menu with Left and Right: the bar takes
    // the keys and highlights one button (index in left-to-right order: Add Project, Add
    // Subject, Manage Subjects, the menu's arrow, Close). Left and Right move, Enter and Space
    // press the button (on the arrow, and with Down, the menu opens again), Escape lets the
    // keys go. Up goes on to the project bars above, from the lowest: Up and Down move from
    // bar to bar (Down from the lowest back to the buttons), Enter and Space open the
    // project, as a click on the bar does.
    void HighlightButtonByKeyboard(int button);
    // The highlighted button, -1 while the bar does not have the keys.
    int HighlightedButton() const { return m_highlightedButton; }
    // The project whose bar the keys have reached, -1 for none.
    std::int32_t MarkedProject() const;
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);
    static constexpr int MenuButton = 3;
    PopupMenu* Menu() const { return m_menu; }

    // Stores the view for the next start, writes Portable Settings, synchronises and ends
    // the program. Runs once; later calls do nothing.
    void RunExitSequence();

    // The timer ticks, callable with a chosen time.
    void DateCheckTimerTicked(const QDateTime& now);
    void UpdateTimerTicked();
    void ProjectPropertiesTimerTicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void LetKeyboardGo();
    void PaintButton(int button, bool highlighted);
    // Moves the keys' mark to the shown bar at this place of the display order (or off the
    // bars for -1); false when there is no such bar.
    bool MarkBar(std::int32_t place);
    ProjectBar* ShownBarAt(std::int32_t place) const;

    QPushButton* AddButton(const char* name, const QString& caption, std::int32_t left,
                           std::int32_t width);

    ListDisplay& m_display;
    QPushButton* m_newProjectButton = nullptr;
    std::array<QPushButton*, 5> m_buttons{};
    int m_highlightedButton = -1;
    std::int32_t m_markedPlace = -1; // in the display order
    QPointer<ProjectBar> m_markedBar;
    QTimer* m_dateCheckTimer = nullptr;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_projectPropertiesTimer = nullptr;
    QPointer<PopupMenu> m_menu;
    HoverKeys* m_menuKeys = nullptr;
    std::int32_t m_waitingProject = 0;
    int m_updateCounter = 0;
    bool m_exiting = false;
};

} // namespace vm
