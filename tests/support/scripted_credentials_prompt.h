#pragma once

#include "net/credentials_prompt.h"

#include <QString>
#include <deque>
#include <vector>

namespace vm {

// A credentials prompt for tests: answers from a prepared queue (Cancel when it is empty)
// and records each FirstTime it was asked with.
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
