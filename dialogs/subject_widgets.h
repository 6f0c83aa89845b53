#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace vm {

// A filled shape without a border, in a stored (0x00BBGGRR) colour.
class FilledShape final : public QWidget {
    Q_OBJECT
public:
    explicit FilledShape(QWidget* parent, std::int32_t colour = 0);

    void SetColour(std::int32_t colour);
    std::int32_t Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t m_colour;
};

// The 7 x 7 palette; the chosen colour's squares are framed.
class PaletteBox final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteBox(QWidget* parent);

    // Frames every square of this colour; true when at least one has it.
    bool DrawPalette(std::int32_t selColour);
    std::optional<std::int32_t> FramedColour() const { return m_framed; }

Q_SIGNALS:
    void MouseReleased(double x, double y); // pixels inside the box

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<std::int32_t> m_framed;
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
