/*
 * Builds the modal "Update Available" dialog and records which of its three buttons ended it.
 * Display calls Prepare to reset the answer, fill in the version text and centre the dialog, then
 * waits in exec(). Afterwards Value() gives 2 for Update Now, 1 for View Available Versions, and 0
 * for Do Nothing, Escape or closing the window.
 */
#include "net/update_prompt.h"

#include <QLabel>
#include <QPushButton>

#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

UpdatePrompt::UpdatePrompt(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    SetUpModalDialog(*this, QStringLiteral("frmUpdatePrompt"), QStringLiteral("Update Available"),
                     5745, 1665);

    const TwipForm form(*this);
    m_welcomeLabel =
        form.Label("lblWelcome", QStringLiteral("An update for Vellumark is available."),
                   {120, 60, 5505, 735}, TextFlow::Wrapped);
    form.Label("Label1",
               QStringLiteral("Downloading the update will take about two mintues on a "
                              "dial-up connection."),
               {120, 840, 5595, 255}, // 90 twips wider than laid out, for its one line
               TextFlow::Wrapped);
    // Caption, left edge and button index go together. Index 0, Do Nothing, sits rightmost at
    // 3870, and index 2, Update Now, sits leftmost at 120, so each index is also the answer its
    // click gives.
    const char* captions[] = {"Do Nothing", "View Available Versions", "Update Now"};
    const int lefts[] = {3870, 1995, 120};
    for (int i = 0; i < 3; ++i) {
        // 15 twips wider than laid out: "View Available Versions" needs one pixel more.
        QPushButton* button =
            form.Button(QStringLiteral("cmdUpdate(%1)").arg(i), QString::fromLatin1(captions[i]),
                        {lefts[i], 1170, 1770, 375});
        // i is captured by value, so each button reports its own index.
        connect(button, &QPushButton::clicked, this, [this, i] { UpdateButtonClicked(i); });
        m_updateButtons[static_cast<std::size_t>(i)] = button;
    }
    m_updateButtons[2]->setDefault(true);
    // Do Nothing is the cancel button: Escape and closing the window both give 0.
    connect(this, &QDialog::rejected, this, [this] { m_value = 0; });
}

void UpdatePrompt::Prepare(const QString& versionText) {
    // Reset first, so a dialog dismissed without a click reads 0 even after an earlier answer.
    m_value = 0;
    m_welcomeLabel->setText(
        QStringLiteral("A newer version of Vellumark is available, namely \r\n") + versionText +
        QStringLiteral("\r\nWould you like to download it?"));
    CentreOnScreen(*this, ScreenArea::Whole);
    m_updateButtons[2]->setFocus();
}

void UpdatePrompt::Display(const QString& versionText) {
    Prepare(versionText);
    exec();
}

void UpdatePrompt::UpdateButtonClicked(int index) {
    // Written both before and after done(). During done(Rejected) the rejected handler writes 0,
    // and the last write leaves index whatever ran in between.
    m_value = index;
    hide();
    done(index == 0 ? QDialog::Rejected : QDialog::Accepted);
    m_value = index;
}

} // namespace vm
