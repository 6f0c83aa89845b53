#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "net/proxy_auth_window.h"

namespace vm {
namespace {

// The window's control of that design name; fails the test when it is missing.
template <class T> T* Control(ProxyAuthWindow& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(ProxyAuthWindow, ShowsTheFirstOrTheRefusedTextAndHidesThePassword) {
    ProxyAuthWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Credentials"));
    EXPECT_EQ(Control<QLineEdit>(window, "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Control<QPushButton>(window, "cmdOK")->isDefault());

    window.Prepare(true);
    EXPECT_TRUE(Control<QLabel>(window, "lblFirst")->isVisibleTo(&window));
    EXPECT_FALSE(Control<QLabel>(window, "lblAfter")->isVisibleTo(&window));
    EXPECT_EQ(Control<QLabel>(window, "lblFirst")->text(),
              QStringLiteral("Your proxy server seems to require authentication. Please enter "
                             "your proxy credentials, which will be stored until Vellumark is "
                             "closed."));

    window.Prepare(false);
    EXPECT_FALSE(Control<QLabel>(window, "lblFirst")->isVisibleTo(&window));
    EXPECT_TRUE(Control<QLabel>(window, "lblAfter")->isVisibleTo(&window));
    EXPECT_EQ(Control<QLabel>(window, "lblAfter")->text(),
              QStringLiteral("The credentials that you supplied were not accepted by the proxy "
                             "server. Please try again."));
}

TEST(ProxyAuthWindow, OkTakesTheBoxesAndCancelDoesNot) {
    ProxyAuthWindow window;
    window.Prepare(true);
    Control<QLineEdit>(window, "txtUserName")->setText(QStringLiteral("student"));
    Control<QLineEdit>(window, "txtPassword")->setText(QStringLiteral("s3cret"));
    Control<QPushButton>(window, "cmdOK")->click();
    EXPECT_EQ(window.Result(), CredentialsResult::OK);
    EXPECT_EQ(window.UserName(), QStringLiteral("student"));
    EXPECT_EQ(window.Password(), QStringLiteral("s3cret"));

    window.Prepare(false); // a second asking starts empty
    EXPECT_TRUE(Control<QLineEdit>(window, "txtUserName")->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(window, "txtPassword")->text().isEmpty());
    EXPECT_EQ(window.Result(), CredentialsResult::Closed);
    Control<QLineEdit>(window, "txtUserName")->setText(QStringLiteral("other"));
    Control<QPushButton>(window, "cmdCancel")->click();
    EXPECT_EQ(window.Result(), CredentialsResult::Cancel);
    EXPECT_TRUE(window.UserName().isEmpty());
}

} // namespace
} // namespace vm
