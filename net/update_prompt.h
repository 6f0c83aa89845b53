#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace vm {

// "Update Available": Update Now (2), View Available Versions (1) or Do Nothing (0).
class UpdatePrompt final : public QDialog {
    Q_OBJECT

public:
    explicit UpdatePrompt(QWidget* parent = nullptr);

    // Everything Display does before it waits.
    void Prepare(const QString& versionText);
    // Shows the newer version's title and waits for an answer.
    void Display(const QString& versionText);
    int Value() const { return m_value; }

private:
    QLabel* m_welcomeLabel = nullptr;
    std::array<QPushButton*, 3> m_updateButtons{};

    void UpdateButtonClicked(int index);

    int m_value = 0;
};

} // namespace vm
