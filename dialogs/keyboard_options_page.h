#pragma once

#include <QString>
#include <QWidget>

class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace vm {

// The keyboard's page of the options: the system-wide shortcut that opens Add Project from
// anywhere, and why it is not held when another program has it.
class KeyboardOptionsPage final : public QWidget {
    Q_OBJECT

public:
    explicit KeyboardOptionsPage(QWidget* parent = nullptr);

    // shortcut as ShortcutText writes it ("Super+Shift+A", empty for none); problem is why
    // it is not held (empty when it is).
    void Fill(const QString& shortcut, const QString& problem);
    QString Read() const;
    // Says why the shortcut asked for could not be taken, in the refusal's colour.
    void ShowProblem(const QString& problem);
    QString StatusText() const;

    void ClearButtonClicked();
    void ShortcutEditFinished();

private:
    void ShowStatus(const QString& text, bool problem);
    // The box names the Windows logo key "Super", as the desktop does.
    void ShowShortcutText();

    QKeySequenceEdit* m_shortcutEdit = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QString m_filledShortcut;
};

} // namespace vm
