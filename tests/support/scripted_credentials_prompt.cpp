/*
 * Replays queued credential answers first in first out, recording every firstTime flag before
 * answering, including when the queue is empty and the answer is Cancel.
 */
#include "tests/support/scripted_credentials_prompt.h"

namespace vm {

void ScriptedCredentialsPrompt::QueueCredentials(const QString& userName, const QString& password) {
    m_answers.push_back({CredentialsResult::OK, userName, password});
}

CredentialsAnswer ScriptedCredentialsPrompt::GetCredentials(bool firstTime) {
    m_firstTimeFlags.push_back(firstTime);
    if (m_answers.empty())
        return {CredentialsResult::Cancel, {}, {}};
    CredentialsAnswer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

} // namespace vm
