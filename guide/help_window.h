#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vm {

// The dark column behind the headings; it keeps what is drawn on it.
class HelpTabColumn final : public QWidget {
    Q_OBJECT
public:
    explicit HelpTabColumn(QWidget* parent);

    // Draws a one-pixel line from x1 to x2 (inclusive) at row y, kept until drawn over.
    void DrawRow(int y, int x1, int x2, const QColor& colour);
    const QPixmap& Drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_drawing;
};

// The help window: the topic headings as tabs on the left, the selected topic's text on the
// right.
class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Selects topic index (0 to 6) and shows its text.
    void HeadingClicked(int index);
    int SelectedTopic() const { return m_selected; }

    QLabel* Heading(int index) const { return m_headingLabels.at(static_cast<std::size_t>(index)); }
    HelpTabColumn* Backing() const { return m_backing; }
    QPlainTextEdit* TextBox() const { return m_topicText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpTabColumn* m_backing = nullptr;
    std::array<QLabel*, 7> m_headingLabels{};
    QPlainTextEdit* m_topicText = nullptr;
    QPushButton* m_closeButton = nullptr;
    int m_selected = -1;
};

// The program's help window: made on first use, unloaded when it closes.
class HelpWindows {
public:
    // Dialogs stay above owner and centre on its screen.
    explicit HelpWindows(QWidget* owner = nullptr) : m_owner(owner) {}

    // Opens the window on a topic. A modal showing waits until the window is closed; a
    // window already open keeps its place and comes to the front.
    void Show(int topic, bool modal);
    // The same by the topic's caption (" Disclaimer"); an unknown caption shows topic 0.
    void Show(const QString& caption, bool modal);
    // The menu's " Help...": the window on its first topic, or the open one to the front.
    void ShowFromMenu();

    // The open window, or nothing.
    HelpWindow* Window() const { return m_window.data(); }

private:
    HelpWindow& Load();

    QWidget* m_owner = nullptr;
    QPointer<HelpWindow> m_window;
};

} // namespace vm
