/*
 * A modal dialog that asks for a proxy user name and password. The constructor builds a fixed
 * layout, with two explanatory labels occupying the same place. Prepare resets the stored answer
 * and the boxes, and shows one of the two labels. GetCredentials then waits in exec. The button
 * handlers record the result and the typed text before ending the dialog. Closing the dialog any
 * other way leaves the result as Closed.
 */
#include "net/proxy_auth_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

ProxyAuthWindow::ProxyAuthWindow(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    SetUpModalDialog(*this, QStringLiteral("frmProxyAuth"), QStringLiteral("Credentials"), 5625,
                     1800);

    m_firstLabel = new QLabel(QStringLiteral("Your proxy server seems to require authentication. "
                                             "Please enter your proxy credentials, which will be "
                                             "stored until Vellumark is closed."),
                              this);
    m_firstLabel->setObjectName(QStringLiteral("lblFirst"));
    m_afterLabel =
        new QLabel(QStringLiteral("The credentials that you supplied were not accepted by "
                                  "the proxy server. Please try again."),
                   this);
    m_afterLabel->setObjectName(QStringLiteral("lblAfter"));
    // Both labels take the same rectangle; Prepare makes only one of them visible.
    for (QLabel* label : {m_firstLabel, m_afterLabel}) {
        label->setWordWrap(true);
        PlaceInTwips(*label, 60, 60, 5535, 435);
    }
    auto* label2 = new QLabel(QStringLiteral("User Name:"), this);
    PlaceInTwips(*label2, 60, 600, 1035, 255);
    m_userNameEdit = new QLineEdit(this);
    m_userNameEdit->setObjectName(QStringLiteral("txtUserName"));
    PlaceInTwips(*m_userNameEdit, 1020, 600, 4515, 285);
    auto* label3 = new QLabel(QStringLiteral("Password:"), this);
    PlaceInTwips(*label3, 60, 960, 1035, 255);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("txtPassword"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    PlaceInTwips(*m_passwordEdit, 1020, 960, 4515, 285);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter.
    m_okButton->setDefault(true);
    PlaceInTwips(*m_okButton, 2520, 1320, 1455, 375);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    PlaceInTwips(*m_cancelButton, 4080, 1320, 1455, 375);

    connect(m_okButton, &QPushButton::clicked, this, &ProxyAuthWindow::OkButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProxyAuthWindow::CancelButtonClicked);
}

void ProxyAuthWindow::Prepare(bool firstTime) {
    // The result stays Closed when the dialog ends without either button being pressed.
    m_result = CredentialsResult::Closed;
    // Cleared so that an answer from an earlier showing is never returned.
    m_userName.clear();
    m_password.clear();
    m_userNameEdit->clear();
    m_passwordEdit->clear();
    m_firstLabel->setVisible(firstTime);
    m_afterLabel->setVisible(!firstTime);
    CentreOnScreen(*this, ScreenArea::Whole);
    m_userNameEdit->setFocus();
}

void ProxyAuthWindow::GetCredentials(bool firstTime) {
    Prepare(firstTime);
    exec();
}

void ProxyAuthWindow::OkButtonClicked() {
    m_result = CredentialsResult::OK;
    // The text is read before the dialog hides. Cancel leaves both values empty.
    m_userName = m_userNameEdit->text();
    m_password = m_passwordEdit->text();
    hide();
    // done ends the exec started by GetCredentials.
    done(QDialog::Accepted);
}

void ProxyAuthWindow::CancelButtonClicked() {
    m_result = CredentialsResult::Cancel;
    hide();
    done(QDialog::Rejected);
}

} // namespace vm
