#pragma once

#include <QDialog>
#include <cstdint>

#include "core/store/colour.h"

class QPushButton;

namespace vm {

class ChannelBars;
class FilledShape;

// "Colour Maker": three inverted scroll bars (the top means 255) over strips of their pure
// channel colour, with the channel values below and the mixed colour above.
class ColourPicker final : public QDialog {
    Q_OBJECT
public:
    explicit ColourPicker(QWidget* parent = nullptr);

    // Shows the maker modally with these channel values; Done ends it.
    void Display(Colour colour);
    // Sets the bars without showing the maker.
    void SetChannels(Colour colour);

    // The colour the three bars stand for.
    Colour Channels() const;

private:
    ChannelBars* m_bars = nullptr;
    FilledShape* m_preview = nullptr;
    QPushButton* m_doneButton = nullptr;
};

} // namespace vm
