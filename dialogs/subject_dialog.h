#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "core/store/colour.h"
#include "dialogs/subject_palette.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vm {

class ChannelBars;
class ClickLabel;
class FilledShape;
class PaletteBox;
class PageStrip;

// What the two subject dialogs share: the name box and the colour chooser with its palette
// page and its page of three sliders. The chosen colour is always Shape4's.
class SubjectDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { PalettePage = 0, CustomPage = 1 };

    Colour ChosenColour() const;
    std::string TypedName() const;
    int ShownPage() const { return m_page; }

    bool DrawPalette(Colour selColour);
    void ShowPalette(int index);
    // Sets the three sliders to a colour (and with them the shapes, labels and Shape4).
    void SetSliderColour(Colour colour);
    // A mouse-up on the palette at (x, y) pixels.
    void PaletteMouseReleased(double x, double y);
    // A square chosen on the palette, by the mouse or by Enter: its colour becomes the
    // subject's.
    void PaletteSquareChosen(PaletteSquare square);

protected:
    SubjectDialog(const QString& objectName, const QString& caption, bool withCancel,
                  QWidget* parent);

    QPushButton* DoneButton() const { return m_doneButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QLineEdit* NameBox() const { return m_nameEdit; }

private:
    void PlaceCentred();

    QLineEdit* m_nameEdit = nullptr;
    QGroupBox* m_colourGroup = nullptr;
    FilledShape* m_colourShape = nullptr;
    PageStrip* m_pageStrip = nullptr;
    std::array<ClickLabel*, 2> m_paletteLabels{};
    std::array<QWidget*, 2> m_palettePanels{};
    PaletteBox* m_paletteBox = nullptr;
    ChannelBars* m_channels = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_doneButton = nullptr;
    int m_page = PalettePage;
};

} // namespace vm
