#pragma once

#include "core/store/colour.h"

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace vm {

// A filled shape without a border, in one colour.
class FilledShape final : public QWidget {
    Q_OBJECT
public:
    explicit FilledShape(QWidget* parent, vm::Colour colour = {});

    void SetColour(vm::Colour colour);
    vm::Colour Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    vm::Colour m_colour;
};

// The 7 x 7 palette; the chosen colour's squares are framed.
class PaletteBox final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteBox(QWidget* parent);

    // Frames every square of this colour; true when at least one has it.
    bool DrawPalette(Colour selColour);
    std::optional<Colour> FramedColour() const { return m_framed; }

Q_SIGNALS:
    void MouseReleased(double x, double y); // pixels inside the box

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<Colour> m_framed;
};

// The page selector strip behind the " Palette" and " Custom" labels.
class PageStrip final : public QWidget {
    Q_OBJECT
public:
    explicit PageStrip(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label that reports a click.
class ClickLabel final : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QWidget* parent);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vm
