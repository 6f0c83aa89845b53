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

    m_lblFirst = new QLabel(QStringLiteral("Your proxy server seems to require authentication. "
                                           "Please enter your proxy credentials, which will be "
                                           "stored until Vellumark is closed."),
                            this);
    m_lblFirst->setObjectName(QStringLiteral("lblFirst"));
    m_lblAfter = new QLabel(QStringLiteral("The credentials that you supplied were not accepted by "
                                           "the proxy server. Please try again."),
                            this);
    m_lblAfter->setObjectName(QStringLiteral("lblAfter"));
    for (QLabel* label : {m_lblFirst, m_lblAfter}) {
        label->setWordWrap(true);
        PlaceInTwips(*label, 60, 60, 5535, 435);
    }
    auto* label2 = new QLabel(QStringLiteral("User Name:"), this);
    PlaceInTwips(*label2, 60, 600, 1035, 255);
    m_txtUserName = new QLineEdit(this);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    PlaceInTwips(*m_txtUserName, 1020, 600, 4515, 285);
    auto* label3 = new QLabel(QStringLiteral("Password:"), this);
    PlaceInTwips(*label3, 60, 960, 1035, 255);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    PlaceInTwips(*m_txtPassword, 1020, 960, 4515, 285);
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    PlaceInTwips(*m_cmdOK, 2520, 1320, 1455, 375);
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceInTwips(*m_cmdCancel, 4080, 1320, 1455, 375);

    connect(m_cmdOK, &QPushButton::clicked, this, &ProxyAuthWindow::Accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &ProxyAuthWindow::Cancel);
}

void ProxyAuthWindow::Prepare(bool firstTime) {
    m_result = CredentialsResult::Closed;
    m_userName.clear();
    m_password.clear();
    m_txtUserName->clear();
    m_txtPassword->clear();
    m_lblFirst->setVisible(firstTime);
    m_lblAfter->setVisible(!firstTime);
    CentreOnScreen(*this, ScreenArea::Whole);
    m_txtUserName->setFocus();
}

void ProxyAuthWindow::GetCredentials(bool firstTime) {
    Prepare(firstTime);
    exec();
}

void ProxyAuthWindow::Accept() {
    m_result = CredentialsResult::OK;
    m_userName = m_txtUserName->text();
    m_password = m_txtPassword->text();
    hide();
    done(QDialog::Accepted);
}

void ProxyAuthWindow::Cancel() {
    m_result = CredentialsResult::Cancel;
    hide();
    done(QDialog::Rejected);
}

} // namespace vm
