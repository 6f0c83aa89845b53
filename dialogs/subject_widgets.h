#pragma once

#include "core/store/colour.h"

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "dialogs/subject_palette.h"

namespace vm {

// A filled shape without a border, in one colour.
class FilledShape final : public QWidget {
    Q_OBJECT
public:
    explicit FilledShape(QWidget* parent, vm::Colour colour = {});

    void SetColour(vm::Colour colour);
    vm::Colour Colour() const { return m_colour; }
    // A dashed frame that shows the control standing on the shape has the focus.
    void SetFocusFrame(bool shown);
    bool FocusFrame() const { return m_focusFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    vm::Colour m_colour;
    bool m_focusFrame = false;
};

// The 7 x 7 palette; the chosen colour's squares are framed. It takes the focus: the arrows
// move a focus mark from square to square, Enter and Space choose the marked square.
class PaletteBox final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteBox(QWidget* parent);

    // Frames every square of this colour; true when at least one has it.
    bool DrawPalette(Colour selColour);
    std::optional<Colour> FramedColour() const { return m_framed; }
    // The square the focus mark is on (drawn only while the box has the focus).
    PaletteSquare FocusedSquare() const { return m_focused; }

Q_SIGNALS:
    void MouseReleased(double x, double y); // pixels inside the box
    void SquareChosen(PaletteSquare square);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::optional<Colour> m_framed;
    PaletteSquare m_focused;
};

// The page selector strip behind the " Palette" and " Custom" labels.
class PageStrip final : public QWidget {
    Q_OBJECT
public:
    explicit PageStrip(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that reports a click, and Space or Enter while it has the focus, which it shows
// with a dashed frame.
class ClickLabel final : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QWidget* parent);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vm
