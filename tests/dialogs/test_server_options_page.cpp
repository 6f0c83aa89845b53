/*
 * Drives the server options page through a ServerPageServices of lambdas that record what the page
 * hands over: the account, the typed password and the home for a new list. Test does not answer at
 * once; it keeps the completion callback in m_pendingTest, and a test calls it later with a
 * ServerCheck to play the server's reply. The page is built with the services and Fill reads the
 * account through AccountOf, so any change to m_services or m_account must come before MakePage.
 * The Apply stub always returns no error and counts its calls.
 */
#include "dialogs/server_options_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vm {
namespace {

class ServerOptionsPageTest : public ::testing::Test {
protected:
    // The account here is what every test starts from; its ListAddress matches the "School" list
    // offered later, which is how the list in use is picked out.
    ServerOptionsPageTest() {
        m_account.Address = "https://cloud.example.org";
        m_account.UserName = "ada";
        m_account.ListAddress = "https://cloud.example.org/dav/ada/school/";
        m_account.LastSync = 1800000000;
        m_account.LastResult = "OK";
        // Returns m_account by value at each call, so changes to m_account made before MakePage
        // are what the page shows.
        m_services.AccountOf = [this] {
            return m_account;
        };
        // Records the request and keeps the callback without calling it, leaving the test running
        // until the test itself answers.
        m_services.Test = [this](const ServerAccount& account,
                                 const std::optional<QString>& password,
                                 std::function<void(const ServerCheck&)> done) {
            m_tested = account;
            m_testPassword = password;
            m_pendingTest = std::move(done);
        };
        m_services.SyncNow = [this] {
            ++m_syncs;
        };
        // Records what Apply was given and reports success by returning no error.
        m_services.Apply = [this](const ServerAccount& account,
                                  const std::optional<QString>& password,
                                  const QString& home) -> std::optional<FileError> {
            m_applied = account;
            m_appliedPassword = password;
            m_appliedHome = home;
            ++m_applies;
            return std::nullopt;
        };
    }

    template <typename Control> Control* Find(const char* name) {
        auto* control = m_page->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Builds the page from the current m_services and fills it; tests that change the services do
    // so before calling this.
    void MakePage() {
        m_page = std::make_unique<ServerOptionsPage>(m_services);
        m_page->Fill();
    }

    ServerAccount m_account;
    ServerPageServices m_services;
    std::unique_ptr<ServerOptionsPage> m_page;
    ServerAccount m_tested;
    std::optional<QString> m_testPassword;
    // Empty until the page calls Test; calling it completes that test as if the server had
    // answered.
    std::function<void(const ServerCheck&)> m_pendingTest;
    int m_syncs = 0;
    int m_applies = 0;
    ServerAccount m_applied;
    std::optional<QString> m_appliedPassword;
    QString m_appliedHome;
};

TEST_F(ServerOptionsPageTest, ShowsTheAccountWithoutAnyPassword) {
    MakePage();
    EXPECT_EQ(Find<QLineEdit>("ServerAddressBox")->text(),
              QStringLiteral("https://cloud.example.org"));
    EXPECT_EQ(Find<QLineEdit>("ServerUserBox")->text(), QStringLiteral("ada"));
    EXPECT_TRUE(Find<QLineEdit>("ServerPasswordBox")->text().isEmpty());
    EXPECT_EQ(Find<QLineEdit>("ServerPasswordBox")->echoMode(), QLineEdit::Password);
    // An untouched password box counts as no password: Read equals the stored account and
    // TypedPassword is empty.
    EXPECT_EQ(m_page->Read(), m_account);
    EXPECT_FALSE(m_page->TypedPassword());
    EXPECT_TRUE(
        Find<QLabel>("LastSyncLabel")->text().startsWith(QStringLiteral("Last synchronised ")));
    EXPECT_TRUE(Find<QLabel>("LastSyncLabel")->text().endsWith(QStringLiteral(": OK")));
    // Nothing changed: OK applies nothing.
    EXPECT_FALSE(m_page->Apply());
    EXPECT_EQ(m_applies, 0);
}

TEST_F(ServerOptionsPageTest, TestConnectionOffersTheListsAndANewOne) {
    MakePage();
    Find<QLineEdit>("ServerPasswordBox")->setText(QStringLiteral("typed"));
    Find<QPushButton>("TestConnectionBut")->click();
    // The button stays disabled until the pending callback runs, so only one test can be under
    // way.
    EXPECT_FALSE(Find<QPushButton>("TestConnectionBut")->isEnabled()) << "one test at a time";
    ASSERT_TRUE(m_pendingTest);
    EXPECT_EQ(m_tested.UserName, "ada");
    EXPECT_EQ(m_testPassword, QStringLiteral("typed"));

    ServerCheck check;
    check.Home = QStringLiteral("https://cloud.example.org/dav/ada/");
    check.Lists = {
        {QStringLiteral("Home"), QStringLiteral("https://cloud.example.org/dav/ada/home/")},
        {QStringLiteral("School"), QStringLiteral("https://cloud.example.org/dav/ada/school/")}};
    m_pendingTest(check);
    auto* lists = Find<QComboBox>("TaskListCombo");
    // Two lists from the check plus the new-list entry at index 2; "School" stays current because
    // its address equals the account's ListAddress.
    ASSERT_EQ(lists->count(), 3);
    EXPECT_EQ(lists->itemText(2), QStringLiteral("New list \"Vellumark\""));
    EXPECT_EQ(lists->currentText(), QStringLiteral("School")) << "the list in use stays chosen";
    EXPECT_TRUE(Find<QPushButton>("TestConnectionBut")->isEnabled());
    // NewListHome is empty while an existing list is chosen; choosing the new-list entry makes it
    // the check's Home, which Apply then passes as home.
    EXPECT_TRUE(m_page->NewListHome().isEmpty());

    lists->setCurrentIndex(2);
    EXPECT_EQ(m_page->NewListHome(), check.Home);
    EXPECT_FALSE(m_page->Apply());
    EXPECT_EQ(m_applies, 1);
    EXPECT_EQ(m_appliedHome, check.Home);
    EXPECT_EQ(m_appliedPassword, QStringLiteral("typed"));
    // After Apply the typed password reaches the services and the box is emptied.
    EXPECT_TRUE(Find<QLineEdit>("ServerPasswordBox")->text().isEmpty())
        << "a typed password does not stay in the page";
}

TEST_F(ServerOptionsPageTest, AFailedTestSaysWhyAndChangesNoList) {
    MakePage();
    Find<QPushButton>("TestConnectionBut")->click();
    ASSERT_TRUE(m_pendingTest);
    ServerCheck check;
    check.Problem = QStringLiteral("the user name or password was refused");
    m_pendingTest(check);
    EXPECT_EQ(Find<QLabel>("TestResultLabel")->text(),
              QStringLiteral("The connection failed: the user name or password was refused."));
    auto* lists = Find<QComboBox>("TaskListCombo");
    // A failed check adds nothing: only the entry for the list in use remains, holding the
    // account's ListAddress as data.
    ASSERT_EQ(lists->count(), 1);
    EXPECT_EQ(lists->currentData().toString(),
              QStringLiteral("https://cloud.example.org/dav/ada/school/"));
}

TEST_F(ServerOptionsPageTest, SyncNowTakesTheTypedAccountFirst) {
    MakePage();
    // The spaces are trimmed, and the typed account is applied once before SyncNow runs.
    Find<QLineEdit>("ServerUserBox")->setText(QStringLiteral(" bo "));
    Find<QPushButton>("SyncNowBut")->click();
    EXPECT_EQ(m_applies, 1);
    EXPECT_EQ(m_applied.UserName, "bo");
    EXPECT_EQ(m_syncs, 1);
}

TEST_F(ServerOptionsPageTest, ControlsWithoutServicesAreDisabled) {
    // An empty std::function counts as a missing service, and its button is disabled.
    m_services.Test = {};
    m_services.SyncNow = {};
    MakePage();
    EXPECT_FALSE(Find<QPushButton>("TestConnectionBut")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("SyncNowBut")->isEnabled());
}

TEST(ServerOptionsPageResult, SaysWhenNothingWasSynchronisedYet) {
    // A default-constructed account gives the "not yet" text; otherwise the text ends with ": "
    // and LastResult, whatever that result says.
    EXPECT_EQ(ServerOptionsPage::ResultText(ServerAccount{}),
              QStringLiteral("Not synchronised yet."));
    ServerAccount failed;
    failed.LastSync = 1800000000;
    failed.LastResult = "the server could not be reached (is the computer offline?)";
    EXPECT_TRUE(ServerOptionsPage::ResultText(failed).endsWith(
        QStringLiteral(": the server could not be reached (is the computer offline?)")));
}

} // namespace
} // namespace vm
