/*
 * Builds the modal "Check For Updates?" dialog on a twip-measured form: a white heading panel with
 * two labels, then three radio options, each with a wrapped explanation below it, and an OK
 * button. The explanations take their period wording from updateDays through the two text helpers,
 * so 30 gives "once every 30 days" and "for another 30 days". Each radio button is stored at its
 * UpdateMode index, so SelectedMode reads the chosen mode straight back from the array.
 */
#include "net/update_mode_dialog.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// "once every 30 days", "once a day", "at every start".
QString CheckPeriodText(std::int32_t days) {
    // A period of zero or less reads as a check at every start, the same cases AskAgainText treats
    // as "until the next start".
    if (days <= 0)
        return QStringLiteral("at every start");
    if (days == 1)
        return QStringLiteral("once a day");
    return QStringLiteral("once every %1 days").arg(days);
}

// "for another 30 days", "until tomorrow", "until the next start".
QString AskAgainText(std::int32_t days) {
    if (days <= 0)
        return QStringLiteral("until the next start");
    if (days == 1)
        return QStringLiteral("until tomorrow");
    return QStringLiteral("for another %1 days").arg(days);
}

} // namespace

UpdateModeDialog::UpdateModeDialog(std::int32_t updateDays, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)) {
    SetUpModalDialog(*this, QStringLiteral("UpdateDialog"), QStringLiteral("Check For Updates?"),
                     6000, 4500);

    const TwipForm form(*this);
    form.Panel("Shape1", WindowColour(), {0, 0, 6000, 735});
    form.Label("Label1",
               QStringLiteral("Vellumark can periodically check for updates, which can "
                              "add new features or fix faults. "),
               {120, 60, 5760, 390}, TextFlow::Wrapped);
    QLabel* label2 =
        form.Label("Label2", QStringLiteral("How would you like the program to check for updates?"),
                   {120, 435, 5760, 255}, TextFlow::Wrapped);
    QFont bold = label2->font();
    bold.setBold(true);
    label2->setFont(bold);

    struct Option {
        int Index;
        const char* Caption;
        const char* LabelName;
        QString Explanation;
        int Top;
        int ExplanationHeight;
    };
    // Listed top to bottom in descending Index; each Top is in twips, and its explanation label
    // starts 255 twips lower.
    const Option options[] = {
        {2, "Check Automatically. ", "Label3",
         QStringLiteral("The program automatically checks for updates ") +
             CheckPeriodText(updateDays) +
             QStringLiteral(", and if available will ask if you want to download an update. You "
                            "can change the period between checks in the Options dialogue."),
         900, 615},
        {1, "Check After Asking", "Label4",
         QStringLiteral("The same as above, except you are asked if you want to check for an "
                        "update instead of the update proceeding automatically. If you refuse, "
                        "you will not be asked again ") +
             AskAgainText(updateDays) + QLatin1Char('.'),
         1860, 615},
        {0, "Never Check", "Label5",
         QStringLiteral("Vellumark only checks for updates when you click the Check Now button "
                        "in the Options dialogue."),
         2820, 435},
    };
    for (const Option& option : options) {
        // Stored by Index, not by loop position: the first entry, Check Automatically, lands in
        // slot 2, the value SelectedMode gives for automatic.
        m_updateOptions[static_cast<std::size_t>(option.Index)] =
            form.Option(QStringLiteral("optUpdate(%1)").arg(option.Index),
                        QString::fromLatin1(option.Caption), {240, option.Top, 5520, 255});
        form.Label(option.LabelName, option.Explanation,
                   {480, option.Top + 255, 5280, option.ExplanationHeight}, TextFlow::Wrapped);
    }
    // Automatic is preselected, so a user who only clicks OK gets mode 2.
    m_updateOptions[2]->setChecked(true);

    QPushButton* cmdOK = form.Button("cmdOK", QStringLiteral("OK"), {4440, 3900, 1335, 375});
    cmdOK->setDefault(true);
    // Ends the dialog as accepted; with reject doing nothing, this is the only way it closes.
    connect(cmdOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    CentreOnScreen(*this, ScreenArea::Whole);
}

int UpdateModeDialog::SelectedMode() const {
    // Returns the index of the first checked button, and falls back to 2, automatic, when none is
    // checked.
    for (int i = 0; i < 3; ++i)
        if (m_updateOptions[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return 2;
}

void UpdateModeDialog::reject() {}

} // namespace vm
