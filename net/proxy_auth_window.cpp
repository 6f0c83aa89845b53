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

namespace {

void Place(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(TwipsRect(left, top, width, height));
}

} // namespace

ProxyAuthWindow::ProxyAuthWindow(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    setObjectName(QStringLiteral("frmProxyAuth"));
    setWindowTitle(QStringLiteral("Credentials"));
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(5625), TwipsToPixels(1800));
    setModal(true);

    lblFirst = new QLabel(QStringLiteral("Your proxy server seems to require authentication. "
                                         "Please enter your proxy credentials, which will be "
                                         "stored until Vellumark is closed."),
                          this);
    lblAfter = new QLabel(QStringLiteral("The credentials that you supplied were not accepted by "
                                         "the proxy server. Please try again."),
                          this);
    for (QLabel* label : {lblFirst, lblAfter}) {
        label->setWordWrap(true);
        Place(*label, 60, 60, 5535, 435);
    }
    auto* label2 = new QLabel(QStringLiteral("User Name:"), this);
    Place(*label2, 60, 600, 1035, 255);
    txtUserName = new QLineEdit(this);
    Place(*txtUserName, 1020, 600, 4515, 285);
    auto* label3 = new QLabel(QStringLiteral("Password:"), this);
    Place(*label3, 60, 960, 1035, 255);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    Place(*txtPassword, 1020, 960, 4515, 285);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    Place(*cmdOK, 2520, 1320, 1455, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    Place(*cmdCancel, 4080, 1320, 1455, 375);

    connect(cmdOK, &QPushButton::clicked, this, &ProxyAuthWindow::Accept);
    connect(cmdCancel, &QPushButton::clicked, this, &ProxyAuthWindow::Cancel);
}

void ProxyAuthWindow::Prepare(bool firstTime) {
    m_result = CredentialsResult::Closed;
    m_userName.clear();
    m_password.clear();
    txtUserName->clear();
    txtPassword->clear();
    lblFirst->setVisible(firstTime);
    lblAfter->setVisible(!firstTime);
    CentreOnScreen(*this, ScreenArea::Whole);
    txtUserName->setFocus();
}

void ProxyAuthWindow::GetCredentials(bool firstTime) {
    Prepare(firstTime);
    exec();
}

void ProxyAuthWindow::Accept() {
    m_result = CredentialsResult::OK;
    m_userName = txtUserName->text();
    m_password = txtPassword->text();
    hide();
    done(QDialog::Accepted);
}

void ProxyAuthWindow::Cancel() {
    m_result = CredentialsResult::Cancel;
    hide();
    done(QDialog::Rejected);
}

} // namespace vm
