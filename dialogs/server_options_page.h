#pragma once

#include "core/files/file_error.h"
#include "core/server/server_account.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vm {

// A task list the server offers.
struct ServerListOffer {
    QString Name;
    QString Address;
};

// What Test Connection found: the problem, or where new lists go and the lists offered.
struct ServerCheck {
    QString Problem;
    QString Home;
    std::vector<ServerListOffer> Lists;
};

// What the calendar server's page reaches; an empty one disables its control.
struct ServerPageServices {
    std::function<ServerAccount()> AccountOf;
    // Signs in and lists the task lists; done is called later, from the event loop.
    std::function<void(const ServerAccount& account, const std::optional<QString>& password,
                       std::function<void(const ServerCheck& check)> done)>
        Test;
    std::function<void()> SyncNow;
    // OK: the account from now on (a typed password to the keyring, or memory); with
    // newListHome a new list "Vellumark" is made there first.
    std::function<std::optional<FileError>(const ServerAccount& account,
                                           const std::optional<QString>& password,
                                           const QString& newListHome)>
        Apply;
};

// The page "Calendar Server" of the options: the server's address, the user name, the
// password (never shown again once typed), the task list (as found by Test Connection, or a
// new list "Vellumark"), Sync Now, and the last synchronisation's time and result.
class ServerOptionsPage final : public QWidget {
    Q_OBJECT

public:
    explicit ServerOptionsPage(ServerPageServices services, QWidget* parent = nullptr);

    void Fill();
    // The account as the page shows it (the result of the last synchronisation kept).
    ServerAccount Read() const;
    // The password typed, if one was.
    std::optional<QString> TypedPassword() const;
    // Where the new list "Vellumark" is to be made, when it is the one chosen.
    QString NewListHome() const;
    // OK: the services take the page's account.
    std::optional<FileError> Apply();
    // A synchronisation ended: its time and result.
    void ShowResult();

    // "Last synchronised 14:05 on 3 May: OK", or that there was none.
    static QString ResultText(const ServerAccount& account);

private:
    void TestConnectionButtonClicked();
    void SyncNowButtonClicked();
    void ShowLists(const QString& current, const std::vector<ServerListOffer>& lists);

    ServerPageServices m_services;
    ServerAccount m_filled;
    QString m_home;
    QLineEdit* m_addressEdit = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_testButton = nullptr;
    QComboBox* m_listCombo = nullptr;
    QLabel* m_testLabel = nullptr;
    QPushButton* m_syncButton = nullptr;
    QLabel* m_resultLabel = nullptr;
};

} // namespace vm
