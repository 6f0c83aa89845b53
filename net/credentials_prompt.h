#pragma once

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace vm {

// The answer of the credentials window: Result 1 OK, 2 Cancel, 0 closed otherwise.
struct CredentialsAnswer {
    int Result = 0;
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

// For tests: answers from a prepared queue (Cancel when it is empty) and records each
// FirstTime it was asked with.
class ScriptedCredentialsPrompt final : public CredentialsPrompt {
public:
    void QueueAnswer(CredentialsAnswer answer) { m_answers.push_back(std::move(answer)); }
    void QueueCredentials(const QString& userName, const QString& password);
    const std::vector<bool>& FirstTimeFlags() const { return m_firstTimeFlags; }

    CredentialsAnswer GetCredentials(bool firstTime) override;

private:
    std::deque<CredentialsAnswer> m_answers;
    std::vector<bool> m_firstTimeFlags;
};

} // namespace vm
