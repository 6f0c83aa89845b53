#include "dialogs/colour_picker.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "core/app_state.h"
#include "dialogs/subject_palette.h"
#include "dialogs/subject_widgets.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

const std::array<QString, 3> BarNames = {QStringLiteral("redb"), QStringLiteral("greenb"),
                                         QStringLiteral("blueb")};
const std::array<QString, 3> StripNames = {QStringLiteral("Shape1"), QStringLiteral("Shape2"),
                                           QStringLiteral("Shape3")};
const std::array<QString, 3> LabelNames = {QStringLiteral("redl"), QStringLiteral("greenl"),
                                           QStringLiteral("bluel")};

} // namespace

ColourPicker::ColourPicker(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)) {
    SetUpModalDialog(*this, QStringLiteral("ColourPicker"), QStringLiteral("Colour Maker"), 1455,
                     2160);

    m_preview = new FilledShape(this);
    m_preview->setObjectName(QStringLiteral("Shape4"));
    m_preview->setGeometry(TwipsRect(60, 60, 1335, 255));

    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The strip first, so that its bar lies on top of it.
        m_strips[i] = new FilledShape(this, ComponentColour(k, 128));
        m_strips[i]->setObjectName(StripNames[i]);
        m_strips[i]->setGeometry(TwipsRect(60 + 450 * k, 405, 435, 1095));

        m_bars[i] = new QScrollBar(Qt::Vertical, this);
        m_bars[i]->setObjectName(BarNames[i]);
        m_bars[i]->setGeometry(TwipsRect(150 + 450 * k, 405, 255, 1095));
        m_bars[i]->setRange(0, SliderMaximum);
        m_bars[i]->setPageStep(25);
        m_bars[i]->setSingleStep(1);
        connect(m_bars[i], &QScrollBar::valueChanged, this, [this, k] { BarMoved(k); });

        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(LabelNames[i]);
        m_labels[i]->setAlignment(Qt::AlignCenter);
        m_labels[i]->setGeometry(TwipsRect(60 + 450 * k, 1530, 435, 225));
    }

    m_doneBut = new QPushButton(QStringLiteral("Done"), this);
    m_doneBut->setObjectName(QStringLiteral("DoneBut"));
    m_doneBut->setGeometry(TwipsRect(60, 1770, 1335, 330));
    m_doneBut->setDefault(true);
    connect(m_doneBut, &QPushButton::clicked, this, &QDialog::accept);

    SetChannels(128, 128, 128);
}

void ColourPicker::SetChannels(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const std::array<std::int32_t, 3> values = {red, green, blue};
    for (std::size_t k = 0; k < 3; ++k)
        m_bars[k]->setValue(ComponentToSlider(std::clamp(values[k], 0, SliderMaximum)));
    // A bar already at its place reports no move, yet its strip and label must follow.
    for (int k = 0; k < 3; ++k)
        BarMoved(k);
}

void ColourPicker::Display(std::int32_t red, std::int32_t green, std::int32_t blue) {
    SetChannels(red, green, blue);
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    else
        CentreOnScreen(*this, ScreenArea::Available);
    exec();
}

ColourParts ColourPicker::Channels() const {
    return {SliderToComponent(m_bars[0]->value()), SliderToComponent(m_bars[1]->value()),
            SliderToComponent(m_bars[2]->value())};
}

void ColourPicker::BarMoved(int channel) {
    const auto i = static_cast<std::size_t>(channel);
    const std::int32_t value = SliderToComponent(m_bars[i]->value());
    m_strips[i]->SetColour(ComponentColour(channel, value));
    m_labels[i]->setText(QString::number(value));
    m_preview->SetColour(
        ColourFromSliders(m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()));
}

} // namespace vm
