#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QDateTime;
class QPushButton;
class QTimer;

namespace vm {

class ListDisplay;
class PopupMenu;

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

private:
    QPushButton* AddButton(const char* name, const QString& caption, std::int32_t left,
                           std::int32_t width);

    ListDisplay& m_display;
    QPushButton* m_newProjectButton = nullptr;
    QTimer* m_dateCheckTimer = nullptr;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_projectPropertiesTimer = nullptr;
    QPointer<PopupMenu> m_menu;
    std::int32_t m_waitingProject = 0;
    int m_updateCounter = 0;
    bool m_exiting = false;
};

} // namespace vm
