/*
 * Builds the window shared by the create and edit dialogs: a name box and a colour group holding
 * two pages, a palette and three sliders, switched by two clickable labels. Positions and sizes
 * are given in twips and converted to pixels. Whichever page is used, the chosen colour ends up in
 * the Shape4 shape. A palette square sets the sliders, the sliders set the shape, and the palette
 * is redrawn to frame the square. Subclasses wire the Done button and read TypedName and
 * ChosenColour.
 */
#include "dialogs/subject_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "dialogs/channel_bars.h"
#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_palette.h"
#include "dialogs/subject_rules.h"
#include "dialogs/subject_widgets.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// Mid grey, shown in Shape4 until a colour is chosen.
constexpr Colour StartColour = Rgb(128, 128, 128);

} // namespace

// The dialog is fixed at 2655 by 3015 twips with no control box. The Cancel button is made only
// when withCancel is true.
SubjectDialog::SubjectDialog(const QString& objectName, const QString& caption, bool withCancel,
                             QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(2655), TwipsToPixels(3015));

    auto* nameLabel = new QLabel(QStringLiteral("Subject name:"), this);
    // 15 twips wider than laid out: the caption needs one pixel more in Liberation Sans.
    nameLabel->setGeometry(TwipsRect(60, 60, 1050, 255));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("SNameTxt"));
    m_nameEdit->setGeometry(TwipsRect(1200, 60, 1395, 285));

    m_colourGroup = new QGroupBox(QStringLiteral("Subject Colour:"), this);
    m_colourGroup->setObjectName(QStringLiteral("Frame1"));
    m_colourGroup->setGeometry(TwipsRect(60, 420, 2595, 2055));

    // Placed in the group box's top row; ChosenColour reads its colour.
    m_colourShape = new FilledShape(m_colourGroup, StartColour);
    m_colourShape->setObjectName(QStringLiteral("Shape4"));
    m_colourShape->setGeometry(TwipsRect(1245, 0, 1095, 255));

    m_pageStrip = new PageStrip(m_colourGroup);
    m_pageStrip->setObjectName(QStringLiteral("picBacking"));
    m_pageStrip->setGeometry(TwipsRect(0, 240, 735, 1805));
    const std::array<QString, 2> pageTexts = {QStringLiteral(" Palette"),
                                              QStringLiteral(" Custom")};
    // i is captured by value, so each label opens its own page; label i belongs to page i.
    for (int i = 0; i < 2; ++i) {
        auto* label = new ClickLabel(pageTexts[static_cast<std::size_t>(i)], m_pageStrip);
        label->setObjectName(QStringLiteral("lblPalette") + QString::number(i));
        label->setGeometry(TwipsRect(15, 480 + 300 * i, 735, 255));
        label->setBackgroundRole(QPalette::Button);
        connect(label, &ClickLabel::Clicked, this, [this, i] { ShowPalette(i); });
        m_paletteLabels[static_cast<std::size_t>(i)] = label;
    }

    auto* palettePage = new QWidget(m_colourGroup);
    palettePage->setObjectName(QStringLiteral("paletteFrame0"));
    // Both pages share this position; ShowPalette keeps only one of them visible.
    palettePage->setGeometry(TwipsRect(810, 300, 1695, 1695));
    QPalette white = palettePage->palette();
    white.setColor(QPalette::Window, Qt::white);
    palettePage->setPalette(white);
    palettePage->setAutoFillBackground(true);
    m_palettePanels[0] = palettePage;

    m_paletteBox = new PaletteBox(palettePage);
    m_paletteBox->setObjectName(QStringLiteral("picPalette"));
    m_paletteBox->setGeometry(TwipsRect(0, 0, 1770, 1695));
    // A mouse-up arrives as pixel coordinates, while SquareChosen arrives with a square already
    // picked, as by Enter.
    connect(m_paletteBox, &PaletteBox::MouseReleased, this, &SubjectDialog::PaletteMouseReleased);
    connect(m_paletteBox, &PaletteBox::SquareChosen, this, &SubjectDialog::PaletteSquareChosen);

    auto* customPage = new QWidget(m_colourGroup);
    customPage->setObjectName(QStringLiteral("paletteFrame1"));
    customPage->setGeometry(TwipsRect(810, 300, 1695, 1635));
    m_palettePanels[1] = customPage;

    ChannelBarLayout layout;
    layout.Step = 540;
    layout.Strip = {60, 0, 555, 1395};
    layout.Bar = {210, 0, 255, 1380};
    layout.Label = {180, 1440, 495, 255};
    // ChannelBars builds the three sliders on the custom page and writes their colour into Shape4.
    m_channels = new ChannelBars(*customPage, *m_colourShape, layout);

    if (withCancel) {
        m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancelButton->setObjectName(QStringLiteral("CancelBut"));
        m_cancelButton->setGeometry(TwipsRect(0, 2640, 1095, 375));
        // Enter presses a focused button; Done is the default while no other has focus.
        m_cancelButton->setAutoDefault(true);
        connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    m_doneButton = new QPushButton(QStringLiteral("Done"), this);
    m_doneButton->setObjectName(QStringLiteral("DoneBut"));
    m_doneButton->setGeometry(TwipsRect(1560, 2640, 1095, 375));
    m_doneButton->setAutoDefault(true);
    m_doneButton->setDefault(true);

    // The dialog opens on the palette page; the editor may switch to the custom page in
    // LoadSubject.
    ShowPalette(PalettePage);
    PlaceCentred();
}

Colour SubjectDialog::ChosenColour() const {
    return m_colourShape->Colour();
}

// Returns the raw text, untrimmed; checking and storing the name happen elsewhere.
std::string SubjectDialog::TypedName() const {
    return m_nameEdit->text().toStdString();
}

// True when the colour is one of the palette's squares; the editor picks the page from this.
bool SubjectDialog::DrawPalette(Colour selColour) {
    return m_paletteBox->DrawPalette(selColour);
}

void SubjectDialog::ShowPalette(int index) {
    for (int i = 0; i < 2; ++i) {
        const auto member = static_cast<std::size_t>(i);
        // The chosen page's label fills its background in the Button role, marking it like a tab.
        m_paletteLabels[member]->setAutoFillBackground(i == index);
        m_paletteLabels[member]->update();
        m_palettePanels[member]->setVisible(i == index);
    }
    m_page = index;
}

void SubjectDialog::SetSliderColour(Colour colour) {
    m_channels->SetChannels(colour);
}

// Uses the box's contents rectangle as the bounds, so a release outside it chooses nothing.
void SubjectDialog::PaletteMouseReleased(double x, double y) {
    const auto square = PaletteSquareAt(x, y, m_paletteBox->contentsRect().width(),
                                        m_paletteBox->contentsRect().height());
    if (square)
        PaletteSquareChosen(*square);
}

void SubjectDialog::PaletteSquareChosen(PaletteSquare square) {
    const Colour colour = PaletteColour(square.Column, square.Row);
    // The sliders are set first, which updates Shape4, and then the palette is redrawn with this
    // square framed.
    SetSliderColour(colour);
    DrawPalette(colour);
}

void SubjectDialog::PlaceCentred() {
    CentreOnScreen(*this, ScreenArea::Available);
}

} // namespace vm
