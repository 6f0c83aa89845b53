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

constexpr std::int32_t StartColour = Rgb(128, 128, 128);

} // namespace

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
    m_nameTxt = new QLineEdit(this);
    m_nameTxt->setObjectName(QStringLiteral("SNameTxt"));
    m_nameTxt->setGeometry(TwipsRect(1200, 60, 1395, 285));

    m_frame1 = new QGroupBox(QStringLiteral("Subject Colour:"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(TwipsRect(60, 420, 2595, 2055));

    m_shape4 = new FilledShape(m_frame1, StartColour);
    m_shape4->setObjectName(QStringLiteral("Shape4"));
    m_shape4->setGeometry(TwipsRect(1245, 0, 1095, 255));

    m_picBacking = new PageStrip(m_frame1);
    m_picBacking->setObjectName(QStringLiteral("picBacking"));
    m_picBacking->setGeometry(TwipsRect(0, 240, 735, 1805));
    const std::array<QString, 2> pageTexts = {QStringLiteral(" Palette"),
                                              QStringLiteral(" Custom")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new ClickLabel(pageTexts[static_cast<std::size_t>(i)], m_picBacking);
        label->setObjectName(QStringLiteral("lblPalette") + QString::number(i));
        label->setGeometry(TwipsRect(15, 480 + 300 * i, 735, 255));
        label->setBackgroundRole(QPalette::Button);
        connect(label, &ClickLabel::Clicked, this, [this, i] { ShowPalette(i); });
        m_lblPalette[static_cast<std::size_t>(i)] = label;
    }

    auto* palettePage = new QWidget(m_frame1);
    palettePage->setObjectName(QStringLiteral("paletteFrame0"));
    palettePage->setGeometry(TwipsRect(810, 300, 1695, 1695));
    QPalette white = palettePage->palette();
    white.setColor(QPalette::Window, Qt::white);
    palettePage->setPalette(white);
    palettePage->setAutoFillBackground(true);
    m_paletteFrame[0] = palettePage;

    m_picPalette = new PaletteBox(palettePage);
    m_picPalette->setObjectName(QStringLiteral("picPalette"));
    m_picPalette->setGeometry(TwipsRect(0, 0, 1770, 1695));
    connect(m_picPalette, &PaletteBox::MouseUp, this, &SubjectDialog::PaletteMouseUp);

    auto* customPage = new QWidget(m_frame1);
    customPage->setObjectName(QStringLiteral("paletteFrame1"));
    customPage->setGeometry(TwipsRect(810, 300, 1695, 1635));
    m_paletteFrame[1] = customPage;

    ChannelBarLayout layout;
    layout.Step = 540;
    layout.Strip = {60, 0, 555, 1395};
    layout.Bar = {210, 0, 255, 1380};
    layout.Label = {180, 1440, 495, 255};
    m_channels = new ChannelBars(*customPage, *m_shape4, layout);

    if (withCancel) {
        m_cancelBut = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancelBut->setObjectName(QStringLiteral("CancelBut"));
        m_cancelBut->setGeometry(TwipsRect(0, 2640, 1095, 375));
        // Enter presses a focused button; Done is the default while no other has focus.
        m_cancelBut->setAutoDefault(true);
        connect(m_cancelBut, &QPushButton::clicked, this, &QDialog::reject);
    }
    m_doneBut = new QPushButton(QStringLiteral("Done"), this);
    m_doneBut->setObjectName(QStringLiteral("DoneBut"));
    m_doneBut->setGeometry(TwipsRect(1560, 2640, 1095, 375));
    m_doneBut->setAutoDefault(true);
    m_doneBut->setDefault(true);

    ShowPalette(PalettePage);
    PlaceCentred();
}

std::int32_t SubjectDialog::ChosenColour() const {
    return m_shape4->Colour();
}

std::string SubjectDialog::TypedName() const {
    return m_nameTxt->text().toStdString();
}

bool SubjectDialog::DrawPalette(std::int32_t selColour) {
    return m_picPalette->DrawPalette(selColour);
}

void SubjectDialog::ShowPalette(int index) {
    for (int i = 0; i < 2; ++i) {
        const auto member = static_cast<std::size_t>(i);
        m_lblPalette[member]->setAutoFillBackground(i == index);
        m_lblPalette[member]->update();
        m_paletteFrame[member]->setVisible(i == index);
    }
    m_page = index;
}

void SubjectDialog::SetSliderColour(std::int32_t colour) {
    m_channels->SetChannels(SplitColour(colour));
}

void SubjectDialog::PaletteMouseUp(double x, double y) {
    const auto square = PaletteSquareAt(x, y, m_picPalette->contentsRect().width(),
                                        m_picPalette->contentsRect().height());
    if (!square)
        return;
    const std::int32_t colour = PaletteColour(square->Column, square->Row);
    SetSliderColour(colour);
    DrawPalette(colour);
}

void SubjectDialog::PlaceCentred() {
    CentreOnScreen(*this, ScreenArea::Available);
}

} // namespace vm
