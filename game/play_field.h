#pragma once

#include <QWidget>

namespace vm {

struct GameState;

// The game's black field: draws a game state in twips of the field and takes the keyboard
// focus so that the keys played with do nothing else in the dialog.
class PlayField final : public QWidget {
    Q_OBJECT
public:
    explicit PlayField(QWidget* parent = nullptr);

    // The state drawn from now on; it must outlive the field or be replaced first.
    void SetGame(const GameState* game);
    const GameState* Game() const { return m_game; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    const GameState* m_game = nullptr;
};

} // namespace vm
