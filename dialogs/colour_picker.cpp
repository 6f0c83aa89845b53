/*
 * A small modal dialog for mixing a colour: three channel bars set the red, green and blue values,
 * and the mixed result shows in a preview shape above them. Display sets the starting colour,
 * centres the dialog over its parent or on the screen, and runs it with exec(); Channels then
 * reads the colour from the bars.
 */
#include "dialogs/colour_picker.h"

#include <QPushButton>

#include "core/app_state.h"
#include "dialogs/channel_bars.h"
#include "dialogs/subject_widgets.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

ColourPicker::ColourPicker(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)) {
    SetUpModalDialog(*this, QStringLiteral("ColourPicker"), QStringLiteral("Colour Maker"), 1455,
                     2160);

    m_preview = new FilledShape(this);
    m_preview->setObjectName(QStringLiteral("Shape4"));
    m_preview->setGeometry(TwipsRect(60, 60, 1335, 255));

    ChannelBarLayout layout;
    layout.Step = 450;
    // Channel k's controls move right by 450 × k, so the strips start at 60, 510 and 960; each bar
    // sits centred in its strip, 60 + (435 − 255) / 2 = 150.
    layout.Strip = {60, 405, 435, 1095};
    layout.Bar = {150, 405, 255, 1095};
    layout.Label = {60, 1530, 435, 225};
    layout.CentreLabels = true;
    m_bars = new ChannelBars(*this, *m_preview, layout);

    m_doneButton = new QPushButton(QStringLiteral("Done"), this);
    m_doneButton->setObjectName(QStringLiteral("DoneBut"));
    m_doneButton->setGeometry(TwipsRect(60, 1770, 1335, 330));
    m_doneButton->setDefault(true);
    // The dialog has no control box; Done accepts it and ends exec() in Display.
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ColourPicker::SetChannels(Colour colour) {
    m_bars->SetChannels(colour);
}

void ColourPicker::Display(Colour colour) {
    SetChannels(colour);
    // The dialog's centre is put on its parent's centre by moving by the difference of the two
    // centres.
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    else
        CentreOnScreen(*this, ScreenArea::Available);
    exec();
}

Colour ColourPicker::Channels() const {
    return m_bars->Channels();
}

} // namespace vm
