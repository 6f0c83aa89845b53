#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "net/proxy_auth_window.h"

namespace vm {
namespace {

TEST(ProxyAuthWindow, ShowsTheFirstOrTheRefusedTextAndHidesThePassword) {
    ProxyAuthWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Credentials"));
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.cmdOK->isDefault());

    window.Prepare(true);
    EXPECT_TRUE(window.lblFirst->isVisibleTo(&window));
    EXPECT_FALSE(window.lblAfter->isVisibleTo(&window));
    EXPECT_EQ(window.lblFirst->text(),
              QStringLiteral("Your proxy server seems to require authentication. Please enter "
                             "your proxy credentials, which will be stored until Vellumark is "
                             "closed."));

    window.Prepare(false);
    EXPECT_FALSE(window.lblFirst->isVisibleTo(&window));
    EXPECT_TRUE(window.lblAfter->isVisibleTo(&window));
    EXPECT_EQ(window.lblAfter->text(),
              QStringLiteral("The credentials that you supplied were not accepted by the proxy "
                             "server. Please try again."));
}

TEST(ProxyAuthWindow, OkTakesTheBoxesAndCancelDoesNot) {
    ProxyAuthWindow window;
    window.Prepare(true);
    window.txtUserName->setText(QStringLiteral("student"));
    window.txtPassword->setText(QStringLiteral("s3cret"));
    window.cmdOK->click();
    EXPECT_EQ(window.Result(), CredentialsResult::OK);
    EXPECT_EQ(window.UserName(), QStringLiteral("student"));
    EXPECT_EQ(window.Password(), QStringLiteral("s3cret"));

    window.Prepare(false); // a second asking starts empty
    EXPECT_TRUE(window.txtUserName->text().isEmpty());
    EXPECT_TRUE(window.txtPassword->text().isEmpty());
    EXPECT_EQ(window.Result(), CredentialsResult::Closed);
    window.txtUserName->setText(QStringLiteral("other"));
    window.cmdCancel->click();
    EXPECT_EQ(window.Result(), CredentialsResult::Cancel);
    EXPECT_TRUE(window.UserName().isEmpty());
}

} // namespace
} // namespace vm
