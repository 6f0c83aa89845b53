#pragma once

#include <QDialog>
#include <QString>

#include "net/credentials_prompt.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vm {

// "Credentials": asks for the proxy's user name and password.
class ProxyAuthWindow final : public QDialog {
    Q_OBJECT

public:
    explicit ProxyAuthWindow(QWidget* parent = nullptr);

    // Clears both boxes, shows the first-time or the refused text, then waits modally.
    void GetCredentials(bool firstTime);
    // Everything GetCredentials does before it waits.
    void Prepare(bool firstTime);

    CredentialsResult Result() const { return m_result; }
    const QString& UserName() const { return m_userName; }
    const QString& Password() const { return m_password; }

private:
    QLabel* m_firstLabel = nullptr;
    QLabel* m_afterLabel = nullptr;
    QLineEdit* m_userNameEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    void OkButtonClicked();
    void CancelButtonClicked();

    CredentialsResult m_result = CredentialsResult::Closed;
    QString m_userName;
    QString m_password;
};

} // namespace vm
