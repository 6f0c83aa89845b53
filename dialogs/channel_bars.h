#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "core/store/colour.h"
#include "platform/twip_form.h"

class QLabel;
class QScrollBar;
class QWidget;

namespace vm {

class FilledShape;

// Where one channel's controls stand, in twips; channel k is moved right by k * Step.
struct ChannelBarLayout {
    std::int32_t Step = 0;
    TwipRect Strip;
    TwipRect Bar;
    TwipRect Label;
    bool CentreLabels = false;
};

// The three colour bars shared by the subject dialogs' custom page and the colour maker:
// an inverted scroll bar per channel (the top means 255) over a strip of its pure channel
// colour, the channel's value below it, and one shape showing the mixed colour. The bars
// are named redb, greenb and blueb, the strips Shape1 to Shape3, the labels redl, greenl and
// bluel; they are children of the page they stand on.
class ChannelBars final : public QObject {
public:
    ChannelBars(QWidget& page, FilledShape& mixed, const ChannelBarLayout& layout);

    // Moves the bars to the colour's channel values and shows them.
    void SetChannels(Colour colour);
    Colour Channels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BarMoved(int channel);

    FilledShape& m_mixed;
    std::array<QScrollBar*, 3> m_bars{};
    std::array<FilledShape*, 3> m_strips{};
    std::array<QLabel*, 3> m_labels{};
};

} // namespace vm
