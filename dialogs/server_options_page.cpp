/*
 * Builds the options page for keeping projects on a calendar server, and reaches the rest of the
 * program only through the functions in ServerPageServices. Fill loads the stored account into
 * m_filled and the boxes. Read returns m_filled overlaid with what the boxes show. Apply passes
 * that account, a typed password and a new-list home to the Apply service when anything changed.
 * Test Connection runs asynchronously and, when it succeeds, records m_home and refills the list
 * combo through ShowLists. m_home must be set before "New list" is offered, and Fill clears it
 * again.
 */
#include "dialogs/server_options_page.h"

#include "dialogs/options_page_layout.h"
#include "platform/twip_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace vm {

namespace {

// Layout values in twips: the vertical step between rows, the label column's width and where the
// boxes start.
constexpr std::int32_t Step = 390;
constexpr std::int32_t LabelWidth = 1320;
constexpr std::int32_t BoxLeft = PageLeft + LabelWidth;
constexpr std::int32_t BoxWidth = 3100;
constexpr std::int32_t WideWidth = LabelWidth + BoxWidth;

// NewListHome recognises the new-list entry by comparing the combo's shown text with this string.
const QString NewListItem = QStringLiteral("New list \"Vellumark\"");

} // namespace

ServerOptionsPage::ServerOptionsPage(ServerPageServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    const TwipForm form(*this);
    std::int32_t top = 120;
    form.Label("ServerHeading",
               QStringLiteral("Keep the projects in a task list on a calendar server (CalDAV), "
                              "to see them on the phone and other computers:"),
               {PageLeft, top, WideWidth, PageRowHeight * 2}, TextFlow::Wrapped);
    top += PageRowHeight * 2 + 120;
    const auto row = [&](const char* labelName, const char* caption, const char* boxName) {
        form.Label(labelName, QString::fromLatin1(caption),
                   {PageLeft, top + 30, LabelWidth, PageRowHeight});
        QLineEdit* box = form.Box(boxName, {BoxLeft, top, BoxWidth, PageRowHeight});
        top += Step;
        return box;
    };
    m_addressEdit = row("ServerAddressLabel", "Server address:", "ServerAddressBox");
    m_addressEdit->setPlaceholderText(QStringLiteral("https://cloud.example.org"));
    m_userEdit = row("ServerUserLabel", "User name:", "ServerUserBox");
    m_passwordEdit = row("ServerPasswordLabel", "Password:", "ServerPasswordBox");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setPlaceholderText(QStringLiteral("kept by the desktop's keyring"));

    m_testButton = form.PlainButton("TestConnectionBut", QStringLiteral("Test Connection"),
                                    {BoxLeft, top, 1800, 375});
    // The test button's handler calls the Test service and the label is updated later, from that
    // service's callback.
    connect(m_testButton, &QPushButton::clicked, this,
            &ServerOptionsPage::TestConnectionButtonClicked);
    top += 375 + 60;
    m_testLabel = form.Label("TestResultLabel", {}, {PageLeft, top, WideWidth, PageRowHeight * 2},
                             TextFlow::Wrapped);
    top += PageRowHeight * 2 + 60;

    form.Label("TaskListLabel", QStringLiteral("Task list:"),
               {PageLeft, top + 30, LabelWidth, PageRowHeight});
    m_listCombo = form.Combo("TaskListCombo", {}, {BoxLeft, top, BoxWidth, PageRowHeight});
    top += Step + 120;

    m_syncButton =
        form.PlainButton("SyncNowBut", QStringLiteral("Sync Now"), {BoxLeft, top, 1800, 375});
    connect(m_syncButton, &QPushButton::clicked, this, &ServerOptionsPage::SyncNowButtonClicked);
    top += 375 + 60;
    m_resultLabel = form.Label("LastSyncLabel", {}, {PageLeft, top, WideWidth, PageRowHeight * 3},
                               TextFlow::Wrapped);

    // A button whose service is empty stays disabled; its handler checks the service again anyway.
    m_testButton->setEnabled(static_cast<bool>(m_services.Test));
    m_syncButton->setEnabled(static_cast<bool>(m_services.SyncNow));
}

void ServerOptionsPage::Fill() {
    // With no AccountOf service, the page shows an empty account.
    m_filled = m_services.AccountOf ? m_services.AccountOf() : ServerAccount{};
    m_addressEdit->setText(QString::fromStdString(m_filled.Address));
    m_userEdit->setText(QString::fromStdString(m_filled.UserName));
    // A stored password is never put back in the box; an empty box means "keep the stored one" to
    // TypedPassword and Apply.
    m_passwordEdit->clear();
    m_testLabel->clear();
    // Forgetting m_home withholds the new-list entry until Test Connection is run again.
    m_home.clear();
    ShowLists(QString::fromStdString(m_filled.ListAddress), {});
    ShowResult();
}

// For example, with current "A", lists B and C, and m_home known, the items are B, C, A, New list,
// and A (index 2) is chosen. A stored list the server did not offer is still kept as a choice.
// With no match and nothing stored, the first item is chosen; with no items at all, the index
// stays -1.
void ServerOptionsPage::ShowLists(const QString& current,
                                  const std::vector<ServerListOffer>& lists) {
    m_listCombo->clear();
    int chosen = -1;
    for (const ServerListOffer& list : lists) {
        if (list.Address == current)
            chosen = m_listCombo->count();
        m_listCombo->addItem(list.Name, list.Address);
    }
    if (chosen < 0 && !current.isEmpty()) {
        chosen = m_listCombo->count();
        m_listCombo->addItem(current, current);
    }
    if (!m_home.isEmpty())
        m_listCombo->addItem(NewListItem, QString());
    if (chosen < 0 && m_listCombo->count() > 0)
        chosen = 0;
    m_listCombo->setCurrentIndex(chosen);
}

ServerAccount ServerOptionsPage::Read() const {
    // Starting from m_filled keeps the fields the page does not edit, such as the last
    // synchronisation's time and result.
    ServerAccount account = m_filled;
    account.Address = m_addressEdit->text().trimmed().toStdString();
    account.UserName = m_userEdit->text().trimmed().toStdString();
    // The new-list entry's data is empty, so choosing it gives an empty list address; NewListHome
    // carries where it goes.
    account.ListAddress = m_listCombo->currentIndex() >= 0
                              ? m_listCombo->currentData().toString().toStdString()
                              : std::string();
    return account;
}

std::optional<QString> ServerOptionsPage::TypedPassword() const {
    if (m_passwordEdit->text().isEmpty())
        return std::nullopt;
    return m_passwordEdit->text();
}

QString ServerOptionsPage::NewListHome() const {
    return m_listCombo->currentText() == NewListItem ? m_home : QString();
}

std::optional<FileError> ServerOptionsPage::Apply() {
    if (!m_services.Apply)
        return std::nullopt;
    const ServerAccount account = Read();
    // Nothing is sent when the boxes match what was filled, no password was typed, and no new list
    // was chosen.
    if (account == m_filled && !TypedPassword() && NewListHome().isEmpty())
        return std::nullopt;
    auto error = m_services.Apply(account, TypedPassword(), NewListHome());
    // The box is cleared after every Apply call, whether it failed or not, so the typed password
    // is not sent a second time.
    m_passwordEdit->clear();
    return error;
}

void ServerOptionsPage::ShowResult() {
    // Only the last synchronisation's time and result are refreshed, so other fields still match
    // what Fill loaded.
    if (m_services.AccountOf) {
        const ServerAccount now = m_services.AccountOf();
        m_filled.LastSync = now.LastSync;
        m_filled.LastResult = now.LastResult;
    }
    m_resultLabel->setText(ResultText(m_filled));
}

QString ServerOptionsPage::ResultText(const ServerAccount& account) {
    // LastSync is read as seconds since the Unix epoch; 0 or below means there was no
    // synchronisation.
    if (account.LastSync <= 0)
        return QStringLiteral("Not synchronised yet.");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(account.LastSync);
    return QStringLiteral("Last synchronised ") + QLocale().toString(when, QLocale::ShortFormat) +
           QStringLiteral(": ") + QString::fromStdString(account.LastResult);
}

void ServerOptionsPage::TestConnectionButtonClicked() {
    if (!m_services.Test)
        return;
    m_testButton->setEnabled(false);
    m_testLabel->setText(QStringLiteral("Connecting..."));
    // The current choice is captured before the call, so ShowLists can select it again among the
    // lists found.
    const QString current = m_listCombo->currentData().toString();
    // The callback comes later from the event loop; the QPointer turns null if the page was
    // deleted meanwhile, and the callback then does nothing.
    QPointer<ServerOptionsPage> page(this);
    m_services.Test(Read(), TypedPassword(), [page, current](const ServerCheck& check) {
        if (page.isNull())
            return;
        page->m_testButton->setEnabled(true);
        if (!check.Problem.isEmpty()) {
            page->m_testLabel->setText(QStringLiteral("The connection failed: ") + check.Problem +
                                       QStringLiteral("."));
            return;
        }
        // Setting m_home before ShowLists is what makes the new-list entry appear.
        page->m_home = check.Home;
        page->m_testLabel->setText(
            check.Lists.empty()
                ? QStringLiteral("Connected. The server has no task list yet: choose the new one.")
                : QStringLiteral("Connected. Choose the task list below."));
        page->ShowLists(current, check.Lists);
    });
}

void ServerOptionsPage::SyncNowButtonClicked() {
    // Unsaved changes are applied first, so the synchronisation uses what the page shows.
    if (const auto error = Apply())
        m_testLabel->setText(QStringLiteral("The settings could not be saved."));
    // Reloads the account, which also clears the password box and the test label and forgets
    // m_home.
    Fill();
    if (m_services.SyncNow)
        m_services.SyncNow();
    // Set after Fill, because Fill's ShowResult would otherwise overwrite this text with the last
    // result.
    m_resultLabel->setText(QStringLiteral("Synchronising..."));
}

} // namespace vm
