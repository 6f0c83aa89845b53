#pragma once

#include <QString>

class QWidget;

namespace vm {

// How the credentials window was left; the values are the window's own 1/2/0.
enum class CredentialsResult { Closed = 0, OK = 1, Cancel = 2 };

// The answer of the credentials window.
struct CredentialsAnswer {
    CredentialsResult Result = CredentialsResult::Closed;
    QString UserName;
    QString Password;
};

// Asks the user for the proxy's credentials. FirstTime chooses the first request's text over
// the one that says the last credentials were refused.
class CredentialsPrompt {
public:
    virtual ~CredentialsPrompt() = default;
    virtual CredentialsAnswer GetCredentials(bool firstTime) = 0;
};

// The real window, ProxyAuthWindow, shown modally.
class QtCredentialsPrompt final : public CredentialsPrompt {
public:
    explicit QtCredentialsPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    CredentialsAnswer GetCredentials(bool firstTime) override;

private:
    QWidget* m_parent;
};

} // namespace vm
