#include "dialogs/channel_bars.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "dialogs/subject_palette.h"
#include "dialogs/subject_widgets.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

const std::array<QString, 3> BarNames = {QStringLiteral("redb"), QStringLiteral("greenb"),
                                         QStringLiteral("blueb")};
const std::array<QString, 3> StripNames = {QStringLiteral("Shape1"), QStringLiteral("Shape2"),
                                           QStringLiteral("Shape3")};
const std::array<QString, 3> LabelNames = {QStringLiteral("redl"), QStringLiteral("greenl"),
                                           QStringLiteral("bluel")};

constexpr std::int32_t StartValue = 128;

QRect Place(const TwipRect& box, std::int32_t shift) {
    return TwipsRect(box.Left + shift, box.Top, box.Width, box.Height);
}

} // namespace

// The object is the page's child made before the bars, so it and its connections go
// before the bars when the page is taken down.
ChannelBars::ChannelBars(QWidget& page, FilledShape& mixed, const ChannelBarLayout& layout)
    : QObject(&page), m_mixed(mixed) {
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int32_t shift = layout.Step * k;
        // The strip first, so that its bar lies on top of it.
        m_strips[i] = new FilledShape(&page, ComponentColour(k, StartValue));
        m_strips[i]->setObjectName(StripNames[i]);
        m_strips[i]->setGeometry(Place(layout.Strip, shift));

        m_bars[i] = new QScrollBar(Qt::Vertical, &page);
        m_bars[i]->setObjectName(BarNames[i]);
        m_bars[i]->setGeometry(Place(layout.Bar, shift));
        m_bars[i]->setRange(0, SliderMaximum);
        m_bars[i]->setPageStep(25);
        m_bars[i]->setSingleStep(1);
        connect(m_bars[i], &QScrollBar::valueChanged, this, [this, k] { BarMoved(k); });
        // Reachable by Tab, moved by the arrows and PageUp/PageDown; the style draws no focus
        // on a scroll bar, so the strip behind it shows it.
        m_bars[i]->setFocusPolicy(Qt::StrongFocus);
        m_bars[i]->installEventFilter(this);

        m_labels[i] = new QLabel(&page);
        m_labels[i]->setObjectName(LabelNames[i]);
        if (layout.CentreLabels)
            m_labels[i]->setAlignment(Qt::AlignCenter);
        m_labels[i]->setGeometry(Place(layout.Label, shift));
    }
    SetChannels(Rgb(StartValue, StartValue, StartValue));
}

void ChannelBars::SetChannels(Colour colour) {
    const std::array<std::int32_t, 3> values = {colour.Red, colour.Green, colour.Blue};
    for (std::size_t k = 0; k < 3; ++k)
        m_bars[k]->setValue(ComponentToSlider(values[k]));
    // A bar already at its place reports no move, yet its strip and label must follow.
    for (int k = 0; k < 3; ++k)
        BarMoved(k);
}

bool ChannelBars::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (watched == m_bars[k])
                m_strips[k]->SetFocusFrame(type == QEvent::FocusIn);
        }
    }
    return QObject::eventFilter(watched, event);
}

Colour ChannelBars::Channels() const {
    return ColourFromSliders(m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value());
}

void ChannelBars::BarMoved(int channel) {
    const auto i = static_cast<std::size_t>(channel);
    const std::int32_t value = SliderToComponent(m_bars[i]->value());
    m_strips[i]->SetColour(ComponentColour(channel, value));
    m_labels[i]->setText(QString::number(value));
    m_mixed.SetColour(
        ColourFromSliders(m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()));
}

} // namespace vm
