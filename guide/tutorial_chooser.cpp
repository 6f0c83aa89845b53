/*
 * Builds the "Tutorials" dialog from twip-placed parts: a coloured heading band, three tutorial
 * buttons each with a wrapped description beneath, and etched separators between the entries. A
 * button press records its tutorial and accepts the dialog. ShowTutorials runs the dialog modally,
 * reads the choice and destroys the dialog, then hands the choice to the player. Nothing plays
 * when the dialog was closed without a choice or when a tutorial is already playing.
 */
#include "guide/tutorial_chooser.h"

#include "platform/fonts.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vm {

namespace {

// Two one-pixel lines, shadow over highlight: an etched separator.
void AddSeparator(const TwipForm& form, std::int32_t top) {
    // Each line is 15 twips high across the full 4215 width. With a top of 1380, the shadow covers
    // 1380 to 1395 and the highlight covers 1395 to 1410.
    form.Panel({}, ButtonShadowColour(), {0, top, 4215, 15});
    form.Panel({}, HighlightColour3D(), {0, top + 15, 4215, 15});
}

} // namespace

TutorialChooser::TutorialChooser(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    SetUpModalDialog(*this, QStringLiteral("TutorialF"), QStringLiteral("Tutorials"), 4170, 3555);

    TwipForm form(*this);
    form.Panel("HeadingBand", ActiveTitleColour(), {0, 0, 4215, 375});
    form.UseFont(9.75);
    QLabel* heading =
        form.Label("HeadingLbl", QStringLiteral("Which tutorial would you like to see?"),
                   {60, 60, 4035, 255}, TextFlow::Wrapped);
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::WindowText, HighlightTextColour());
    heading->setPalette(headingPalette);
    form.UseWindowFont();

    struct Entry {
        Tutorial Which;
        const char* Name;
        QString Caption;
        std::int32_t Top;
        const char* LabelName;
        QString About;
        std::int32_t AboutWidth;
    };
    // Buttons start 1080 twips apart (420, 1500, 2580), and each description sits 420 below its
    // button (840, 1920, 3000). The separators at 1380 and 2460 fall in the gaps between entries.
    const std::array<Entry, 3> entries = {{
        {Tutorial::BasicUse, "tutButtons0", QStringLiteral("Basic Use"), 420, "BasicUseLbl",
         QStringLiteral("Learn how to add your information to Vellumark to make the software "
                        "work for you."),
         3975},
        {Tutorial::Subjects, "tutButtons2", QStringLiteral("Subject Management"), 1500,
         "SubjectsLbl",
         QStringLiteral("See how to hide, edit and remove your existing subjects from Vellumark."),
         4035},
        {Tutorial::Sharing, "tutButtons1", QStringLiteral("Sharing Information"), 2580,
         "SharingLbl",
         QStringLiteral("Learn about sharing information with the Import Project and Export "
                        "Projects functions."),
         4035},
    }};
    for (const Entry& entry : entries) {
        QPushButton* button = form.Button(entry.Name, entry.Caption, {60, entry.Top, 4035, 375});
        // Keeps each button from becoming the dialog's default through auto-default.
        button->setAutoDefault(false);
        // Copied so the lambda captures the tutorial by value rather than a reference into the
        // loop's array.
        const Tutorial which = entry.Which;
        connect(button, &QPushButton::clicked, this, [this, which] { ButtonClicked(which); });
        form.Label(entry.LabelName, entry.About, {60, entry.Top + 420, entry.AboutWidth, 495},
                   TextFlow::Wrapped);
    }
    AddSeparator(form, 1380);
    AddSeparator(form, 2460);

    CentreOnScreen(*this, ScreenArea::Available);
}

void TutorialChooser::ButtonClicked(Tutorial tutorial) {
    // The choice is set before accept, so exec() has returned with it when Choice() is read.
    m_choice = tutorial;
    accept();
}

void ShowTutorials(TutorialPlayer& player, QWidget* owner) {
    if (player.Playing())
        return; // the menu was opened by hand while a tutorial plays
    std::optional<Tutorial> choice;
    {
        TutorialChooser chooser(owner);
        // Closing with the close box leaves the choice empty, so nothing is played.
        chooser.exec();
        choice = chooser.Choice();
    } // unloaded before the tutorial starts
    if (choice)
        player.Play(*choice);
}

} // namespace vm
