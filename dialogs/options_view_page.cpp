/*
 * Builds the options' View page from three groups placed in twips, fills it from OptionsFields and
 * reads it back. The flash box, the view bar box and the colour buttons write into
 * m_context.State.Settings at the click; all other controls only reach the settings through Read
 * and the OK path. An event filter on five number boxes selects their text on focus and rewrites
 * the due-days and slide-wait texts when they lose it, unless BeginClosing was called.
 * m_barsTouched collects every change that could alter the bars, and Fill clears it together with
 * m_closing on each opening.
 */
#include "dialogs/options_view_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/store/colour.h"
#include "dialogs/colour_picker.h"
#include "dialogs/options_context.h"
#include "dialogs/subject_widgets.h"
#include "platform/twip_form.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The view list holds the two views in ViewMode's order, then the last view.
constexpr int LastViewItem = 2;

// The panel belongs to parent through Qt's parent chain, so the page keeps only a raw pointer to
// it.
FilledShape* ColourPanel(QWidget& parent, const QString& name, TwipRect place) {
    auto* panel = new FilledShape(&parent);
    panel->setObjectName(name);
    PlaceInTwips(*panel, place.Left, place.Top, place.Width, place.Height);
    return panel;
}

} // namespace

// The event filter is installed last because the Build functions create the boxes; before they
// run, the five pointers are still null.
OptionsViewPage::OptionsViewPage(OptionsContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    BuildProjectsGroup();
    BuildWindowsGroup();
    BuildDefaultViewGroup();
    for (QLineEdit* box :
         {m_dueDaysEdit, m_flashBaseEdit, m_flashDaysEdit, m_slideWaitEdit, m_weeksEdit})
        box->installEventFilter(this);
}

void OptionsViewPage::BuildProjectsGroup() {
    // The three groups stack down the page: Projects from 0, Windows from 4140, Default View from
    // 6030, each 4695 twips wide.
    QGroupBox* group = TwipForm(*this).Group({}, QStringLiteral("Projects"), {0, 0, 4695, 4050});
    const TwipForm form(*group);
    m_flashProjectsCheck = form.Check(
        "FlashProjects", QStringLiteral("Flash Projects due in less than "), {120, 270, 2940, 255});
    connect(m_flashProjectsCheck, &QCheckBox::clicked, this,
            &OptionsViewPage::FlashProjectsCheckClicked);
    // The days box sits on the check's row, just right of its 2940-twip label (120 + 2940 = 3060 <
    // 3075), so the text reads as one sentence.
    m_dueDaysEdit = form.Box("DueDays", {3075, 240, 450, 300});
    form.Label({}, QStringLiteral("days."), {3585, 285, 900, 225});

    form.Label({}, QStringLiteral("Wait for"), {360, 645, 660, 225});
    m_flashBaseEdit = form.Box("FlashBasetxt", {1020, 600, 420, 300});
    form.Label({}, QStringLiteral("seconds plus"), {1500, 645, 960, 225});
    m_flashDaysEdit = form.Box("FlashDaystxt", {2520, 600, 420, 300});
    form.Label({}, QStringLiteral("seconds for each day"), {3000, 645, 1620, 225});
    form.Label({}, QStringLiteral("before a project is due between flashes."),
               {360, 960, 4215, 225});
    // Every keystroke in either seconds box marks the bars. The due-days box only marks them when
    // it loses the focus, in BoxFocusLost.
    for (QLineEdit* box : {m_flashBaseEdit, m_flashDaysEdit})
        connect(box, &QLineEdit::textEdited, this, [this] { m_barsTouched = true; });

    form.Label({}, QStringLiteral("Alert Colour:"), {360, 1350, 1320, 225});
    m_alertColourPanel = ColourPanel(*group, QStringLiteral("AlertCol"), {1740, 1320, 1200, 285});
    m_changeAlertButton =
        form.PlainButton("ChangeAlert", QStringLiteral("Change"), {3060, 1290, 1000, 345});
    connect(m_changeAlertButton, &QPushButton::clicked, this,
            &OptionsViewPage::ChangeAlertButtonClicked);
    form.Label({}, QStringLiteral("Complete Colour:"), {360, 1740, 1320, 225});
    m_completeColourPanel = ColourPanel(*group, QStringLiteral("CompCol"), {1740, 1710, 1200, 285});
    m_changeCompleteButton =
        form.PlainButton("ChangeComp", QStringLiteral("Change"), {3060, 1680, 1000, 345});
    connect(m_changeCompleteButton, &QPushButton::clicked, this,
            &OptionsViewPage::ChangeCompleteButtonClicked);

    m_slideProjectsCheck = form.Check("chkSlideProjects", QStringLiteral("Hide projects after"),
                                      {120, 2160, 1800, 255});
    m_slideWaitEdit = form.Box("txtSlideProjectsWait", {1935, 2130, 420, 300});
    form.Label({}, QStringLiteral("seconds when in Normal view"), {2415, 2175, 2220, 225});
    form.Label({}, QStringLiteral("Note: Projects will not hide while the mouse is over them"),
               {360, 2475, 4275, 225});

    const std::array<QString, 3> formats = {
        QStringLiteral("Display time remaining in days"),
        QStringLiteral("Display time remaining in weeks and days"),
        QStringLiteral("Display time remaining in weeks if")};
    // The group makes the three options exclusive. Their ids 0..2 are the TimeFormat values that
    // Read and Fill use as indexes.
    auto* formatGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_timeFormatOptions[k] =
            form.Option(QStringLiteral("DispOpt") + QString::number(i), formats[k],
                        {120, 2835 + 285 * i, i == 2 ? 2940 : 4455, 255});
        formatGroup->addButton(m_timeFormatOptions[k], i);
    }
    m_weeksEdit = form.Box("WeeksTxt", {3075, 3375, 450, 300});
    form.Label({}, QStringLiteral("or more days remain"), {360, 3705, 4215, 225});
}

void OptionsViewPage::BuildWindowsGroup() {
    QGroupBox* group = TwipForm(*this).Group({}, QStringLiteral("Windows"), {0, 4140, 4695, 1800});
    const TwipForm form(*group);
    m_infoWindowCheck = form.Check("UpdateChk", QStringLiteral("Show the Information Window"),
                                   {120, 270, 4455, 255});
    connect(m_infoWindowCheck, &QCheckBox::clicked, this, &OptionsViewPage::InfoWindowCheckClicked);
    m_onlyImportantCheck = form.Check("ShowOnlyImp", QStringLiteral("Show only important messages"),
                                      {240, 570, 4335, 255});
    m_infoOnTopCheck = form.Check(
        "ShowModal", QStringLiteral("Show Information Window on top of other applications"),
        {240, 870, 4335, 255});
    m_animateInfoCheck = form.Check("AnimateInfo", QStringLiteral("Animate the Information Window"),
                                    {240, 1170, 4335, 255});
    m_viewBarCheck =
        form.Check("TopBarChk", QStringLiteral("Show the View Bar"), {120, 1470, 4455, 255});
    connect(m_viewBarCheck, &QCheckBox::clicked, this, &OptionsViewPage::ViewBarCheckClicked);
}

void OptionsViewPage::BuildDefaultViewGroup() {
    QGroupBox* group =
        TwipForm(*this).Group({}, QStringLiteral("Default View"), {0, 6030, 4695, 900});
    const TwipForm form(*group);
    form.Label({}, QStringLiteral("When I open Vellumark"), {120, 360, 1800, 225});
    // Items 0 and 1 are ViewMode values in their order, and item 2 is LastViewItem. Fill and Read
    // rely on that order.
    m_defaultViewCombo =
        form.Combo("ViewCombo",
                   {QStringLiteral("use the Normal view."), QStringLiteral("display by due dates."),
                    QStringLiteral("recall the last view mode.")},
                   {1950, 300, 2625, 330});
}

// Clears both flags first, so touches and a close from an earlier opening do not carry over. Each
// Enable call follows its check, so a control's enabled state matches the ticks just set.
void OptionsViewPage::Fill(const OptionsFields& fields) {
    m_barsTouched = false;
    m_closing = false;
    m_flashProjectsCheck->setChecked(fields.FlashProjects);
    m_dueDaysEdit->setText(QString::fromStdString(fields.DueDays));
    m_flashBaseEdit->setText(QString::fromStdString(fields.FlashBaseSeconds));
    m_flashDaysEdit->setText(QString::fromStdString(fields.FlashPerDaySeconds));
    EnableFlashControls(fields.FlashProjects);
    m_slideProjectsCheck->setChecked(fields.SlideProjects);
    m_slideWaitEdit->setText(QString::fromStdString(fields.SlideWaitSeconds));
    // The stored TimeFormat is used directly as an index, so it must be 0, 1 or 2.
    m_timeFormatOptions[static_cast<std::size_t>(fields.TimeFormat)]->setChecked(true);
    m_weeksEdit->setText(QString::fromStdString(fields.WeeksThreshold));
    m_infoWindowCheck->setChecked(fields.InfoWindowOn);
    m_infoWindowOn = fields.InfoWindowOn;
    m_onlyImportantCheck->setChecked(fields.OnlyImportantMessages);
    m_infoOnTopCheck->setChecked(fields.InfoOnTop);
    m_animateInfoCheck->setChecked(fields.AnimateInfo);
    EnableInfoWindowChecks(fields.InfoWindowOn);
    m_viewBarCheck->setChecked(fields.ShowViewBar);
    // The view bar box only works when both callbacks exist; otherwise a click could change the
    // setting with no way to open or close the bar.
    m_viewBarCheck->setEnabled(m_context.OpenViewBar && m_context.CloseViewBar);
    m_defaultViewCombo->setCurrentIndex(fields.DefaultView ? static_cast<int>(*fields.DefaultView)
                                                           : LastViewItem);
    ShowColours();
}

// InfoWindowOn comes from m_infoWindowOn, which Fill and each click keep equal to the box.
void OptionsViewPage::Read(OptionsFields& fields) const {
    fields.FlashProjects = m_flashProjectsCheck->isChecked();
    fields.DueDays = m_dueDaysEdit->text().toStdString();
    fields.FlashBaseSeconds = m_flashBaseEdit->text().toStdString();
    fields.FlashPerDaySeconds = m_flashDaysEdit->text().toStdString();
    fields.SlideProjects = m_slideProjectsCheck->isChecked();
    fields.SlideWaitSeconds = m_slideWaitEdit->text().toStdString();
    // If no option is ticked, fields.TimeFormat keeps the value it came in with.
    for (std::size_t i = 0; i < m_timeFormatOptions.size(); ++i)
        if (m_timeFormatOptions[i]->isChecked())
            fields.TimeFormat = static_cast<TimeFormat>(i);
    fields.WeeksThreshold = m_weeksEdit->text().toStdString();
    fields.InfoWindowOn = m_infoWindowOn;
    fields.OnlyImportantMessages = m_onlyImportantCheck->isChecked();
    fields.InfoOnTop = m_infoOnTopCheck->isChecked();
    fields.AnimateInfo = m_animateInfoCheck->isChecked();
    fields.ShowViewBar = m_viewBarCheck->isChecked();
    // An empty list gives -1, which is read as item 0, the Normal view.
    const int view = std::max(0, m_defaultViewCombo->currentIndex());
    fields.DefaultView.reset();
    if (view != LastViewItem)
        fields.DefaultView = static_cast<ViewMode>(view);
}

// Reads the colours from the live settings, so it also shows a colour that ChangeColour or another
// part of the program has just written.
void OptionsViewPage::ShowColours() {
    const Settings& s = m_context.State.Settings;
    m_alertColourPanel->SetColour(Rgb(s.AlertRed, s.AlertGreen, s.AlertBlue));
    m_completeColourPanel->SetColour(Rgb(s.CompleteRed, s.CompleteGreen, s.CompleteBlue));
}

void OptionsViewPage::EnableFlashControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_flashBaseEdit, m_flashDaysEdit, m_changeAlertButton, m_changeCompleteButton})
        control->setEnabled(enabled);
}

void OptionsViewPage::EnableInfoWindowChecks(bool enabled) {
    for (QCheckBox* box : {m_onlyImportantCheck, m_infoOnTopCheck, m_animateInfoCheck})
        box->setEnabled(enabled);
}

void OptionsViewPage::InfoWindowCheckClicked(bool ticked) {
    m_infoWindowOn = ticked;
    EnableInfoWindowChecks(ticked);
}

// The setting changes at the click, before OK, and the bars are marked for redrawing.
void OptionsViewPage::FlashProjectsCheckClicked(bool ticked) {
    m_context.State.Settings.FlashProjects = ticked ? 1 : 0;
    EnableFlashControls(ticked);
    m_barsTouched = true;
}

// The setting and the bar change together at the click. A missing callback means the setting
// changes but the bar is left alone.
void OptionsViewPage::ViewBarCheckClicked(bool ticked) {
    m_context.State.Settings.ShowViewBar = ticked ? 1 : 0;
    if (ticked) {
        if (m_context.OpenViewBar)
            m_context.OpenViewBar();
    } else if (m_context.CloseViewBar) {
        m_context.CloseViewBar();
    }
}

void OptionsViewPage::ChangeAlertButtonClicked() {
    ChangeColour(true);
}

void OptionsViewPage::ChangeCompleteButtonClicked() {
    ChangeColour(false);
}

// Whatever Channels returns after Display is written into the chosen colour's three channels. The
// panels are then redrawn and the bars are marked.
void OptionsViewPage::ChangeColour(bool alert) {
    Settings& s = m_context.State.Settings;
    ColourPicker picker(window());
    if (alert)
        picker.Display(Rgb(s.AlertRed, s.AlertGreen, s.AlertBlue));
    else
        picker.Display(Rgb(s.CompleteRed, s.CompleteGreen, s.CompleteBlue));
    const Colour chosen = picker.Channels();
    if (alert) {
        s.AlertRed = chosen.Red;
        s.AlertGreen = chosen.Green;
        s.AlertBlue = chosen.Blue;
    } else {
        s.CompleteRed = chosen.Red;
        s.CompleteGreen = chosen.Green;
        s.CompleteBlue = chosen.Blue;
    }
    ShowColours();
    m_barsTouched = true;
}

// Returning the base filter's answer lets the event still reach the box.
bool OptionsViewPage::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != nullptr && event->type() == QEvent::FocusIn) {
        // Entering the weeks box ticks the third format option, the one whose sentence the box
        // completes.
        if (box == m_weeksEdit)
            m_timeFormatOptions[2]->setChecked(true);
        if (box != m_slideWaitEdit)
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box != nullptr && event->type() == QEvent::FocusOut) {
        BoxFocusLost(box);
    }
    return QWidget::eventFilter(watched, event);
}

// While closing, leaving a box is no edit, so its text is not rewritten. Only the due-days and
// slide-wait boxes are rewritten here; the other boxes keep the raw text until ApplySettingsFields
// limits it.
void OptionsViewPage::BoxFocusLost(QLineEdit* box) {
    if (m_closing)
        return;
    const std::string text = box->text().toStdString();
    if (box == m_dueDaysEdit) {
        box->setText(QString::fromStdString(DueDaysText(text)));
        m_barsTouched = true;
    } else if (box == m_slideWaitEdit) {
        box->setText(QString::fromStdString(SlideWaitText(text)));
    }
}

} // namespace vm
