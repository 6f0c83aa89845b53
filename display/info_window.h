#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

#include "core/store/settings.h"

namespace vm {

class ListDisplay;

// Puts a window above all others (or back among them), keeping its place and size.
void SetTopmost(bool flag, QWidget& window);

// The small window beside the list through which status messages reach the user. It slides
// in at the top of the screen, collects the messages that arrive while it is open and goes
// away by itself five seconds after the last one. Registers itself with the display, which
// must outlive it.
class InfoWindow : public QWidget {
    Q_OBJECT

public:
    explicit InfoWindow(ListDisplay& display);
    ~InfoWindow() override;

    void ShowMessage(const QString& message, InfoLevel critical);
    // ShowMessage with an Undo button that stays while the window shows; it undoes the action
    // whose sealed snapshot the state keeps. The snapshot goes when the window does.
    void OfferUndo(const QString& message, InfoLevel critical);
    bool UndoOffered() const;
    // The Undo button: restores the snapshot, rebuilds the list and says what was undone.
    void UndoButtonClicked();

    // The slides wait this long (in ms) between steps, letting events run; tests replace
    // the wait.
    using StepWait = std::function<void(int milliseconds)>;
    void SetStepWait(StepWait wait) { m_stepWait = std::move(wait); }

    // The messages of this opening, each ended by "\r\n".
    const QString& CollectedText() const { return m_collected; }
    bool IsTopmost() const { return m_topmost; }
    std::int32_t TopTwips() const { return m_top; }

    // The GoAwayTimer's tick: slides the window away and closes it.
    void GoAwayTimerTicked();

    // An open window moves beside the list again after the screens or the work area changed.
    void PlaceAgain();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct PendingMessage {
        QString Message;
        InfoLevel Critical = InfoLevel::Normal;
        bool Undo = false;
    };

    void Display(bool modalise);
    std::int32_t LeftBesideList() const;
    void SlideOn();
    void SlideOff();
    void PlaceAt(std::int32_t top);
    void Forget();
    void DropTopmost();
    void ShowUndo(bool shown);

    ListDisplay& m_display;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_undoButton = nullptr;
    QTimer* m_goAwayTimer = nullptr;
    StepWait m_stepWait;
    QString m_collected;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    bool m_topmost = false;
    bool m_sliding = false;
    bool m_closing = false;
    std::vector<PendingMessage> m_pending;
};

} // namespace vm
