#pragma once

#include "guide/tutorial_player.h"

#include <QDialog>
#include <optional>

namespace vm {

// "Tutorials": the three buttons that start a tutorial, each with a line about it.
class TutorialChooser final : public QDialog {
    Q_OBJECT
public:
    explicit TutorialChooser(QWidget* parent = nullptr);

    // The tutorial whose button was pressed; nothing when the window was closed.
    std::optional<Tutorial> Choice() const { return m_choice; }
    void ButtonClicked(Tutorial tutorial);

private:
    std::optional<Tutorial> m_choice;
};

// The menu's " Tutorials...": shows the chooser modally, closes it and plays the chosen
// tutorial.
void ShowTutorials(TutorialPlayer& player, QWidget* owner = nullptr);

} // namespace vm
