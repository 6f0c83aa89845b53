#pragma once

#include "platform/prompt_service.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace vm {

// A prompt service for tests: records every prompt and answers from prepared queues.
// A question with no prepared answer gets No (its default); a file dialog with none is
// cancelled.
class ScriptedPromptService final : public PromptService {
public:
    using Kind = PromptRequest::Kind;
    using Prompt = PromptRequest;

    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    void QueueChoice(Answer answer) { m_choices.push_back(answer); }
    void QueueFileName(std::optional<QString> name) { m_fileNames.push_back(std::move(name)); }
    // The index a choice answers, or nothing for a cancel; with none prepared it cancels.
    void QueueItem(std::optional<int> index) { m_items.push_back(index); }
    // The password a password prompt answers, or nothing for a cancel; with none it cancels.
    void QueuePassword(std::optional<QString> password) {
        m_passwords.push_back(std::move(password));
    }

    const std::vector<Prompt>& Prompts() const { return m_prompts; }
    std::vector<QString> Messages() const;  // texts of the message boxes shown
    std::vector<QString> Questions() const; // of both kinds of question
    // The items offered by the last choice.
    const QStringList& OfferedItems() const { return m_offered; }

    PromptReply Ask(const PromptRequest& request) override;

private:
    std::vector<Prompt> m_prompts;
    std::deque<bool> m_answers;
    std::deque<Answer> m_choices;
    std::deque<std::optional<QString>> m_fileNames;
    std::deque<std::optional<int>> m_items;
    std::deque<std::optional<QString>> m_passwords;
    QStringList m_offered;
};

} // namespace vm
