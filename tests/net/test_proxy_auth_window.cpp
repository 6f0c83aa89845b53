/*
 * Exercises the proxy credentials window through its named child controls. The first test checks
 * the title, the hidden password box, the default OK button and which of the two explanatory
 * labels Prepare shows. The second checks that OK hands over what was typed and Cancel does not.
 * Prepare is called before each asking, and it also resets the boxes and the result.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "net/proxy_auth_window.h"
#include "tests/support/find_control.h"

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
    EXPECT_EQ(test::FindControl<QLineEdit>(window, QStringLiteral("txtPassword"))->echoMode(),
              QLineEdit::Password);
    EXPECT_TRUE(test::FindControl<QPushButton>(window, QStringLiteral("cmdOK"))->isDefault());

    // Prepare(true) is the first asking, so only the first-time label is visible; isVisibleTo is
    // used because the window itself is never shown.
    window.Prepare(true);
    EXPECT_TRUE(
        test::FindControl<QLabel>(window, QStringLiteral("lblFirst"))->isVisibleTo(&window));
    EXPECT_FALSE(
        test::FindControl<QLabel>(window, QStringLiteral("lblAfter"))->isVisibleTo(&window));
    EXPECT_EQ(test::FindControl<QLabel>(window, QStringLiteral("lblFirst"))->text(),
              QStringLiteral("Your proxy server seems to require authentication. Please enter "
                             "your proxy credentials, which will be stored until Vellumark is "
                             "closed."));

    // Prepare(false) follows a refusal, so the two labels swap and the refusal text shows instead.
    window.Prepare(false);
    EXPECT_FALSE(
        test::FindControl<QLabel>(window, QStringLiteral("lblFirst"))->isVisibleTo(&window));
    EXPECT_TRUE(
        test::FindControl<QLabel>(window, QStringLiteral("lblAfter"))->isVisibleTo(&window));
    EXPECT_EQ(test::FindControl<QLabel>(window, QStringLiteral("lblAfter"))->text(),
              QStringLiteral("The credentials that you supplied were not accepted by the proxy "
                             "server. Please try again."));
}

TEST(ProxyAuthWindow, OkTakesTheBoxesAndCancelDoesNot) {
    ProxyAuthWindow window;
    window.Prepare(true);
    test::FindControl<QLineEdit>(window, QStringLiteral("txtUserName"))
        ->setText(QStringLiteral("student"));
    test::FindControl<QLineEdit>(window, QStringLiteral("txtPassword"))
        ->setText(QStringLiteral("s3cret"));
    // Clicking OK records the OK result and copies both boxes into UserName and Password.
    test::FindControl<QPushButton>(window, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(window.Result(), CredentialsResult::OK);
    EXPECT_EQ(window.UserName(), QStringLiteral("student"));
    EXPECT_EQ(window.Password(), QStringLiteral("s3cret"));

    window.Prepare(false); // a second asking starts empty
    EXPECT_TRUE(
        test::FindControl<QLineEdit>(window, QStringLiteral("txtUserName"))->text().isEmpty());
    EXPECT_TRUE(
        test::FindControl<QLineEdit>(window, QStringLiteral("txtPassword"))->text().isEmpty());
    // Prepare also sets the result back to Closed, so a window shut without a button does not
    // repeat the earlier OK.
    EXPECT_EQ(window.Result(), CredentialsResult::Closed);
    test::FindControl<QLineEdit>(window, QStringLiteral("txtUserName"))
        ->setText(QStringLiteral("other"));
    test::FindControl<QPushButton>(window, QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(window.Result(), CredentialsResult::Cancel);
    // UserName comes back empty although "other" was typed, because Cancel does not take the
    // boxes.
    EXPECT_TRUE(window.UserName().isEmpty());
}

} // namespace
} // namespace vm
