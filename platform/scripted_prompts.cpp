/*
 * Records every prompt in the order it is asked and answers from queues of prepared replies
 * instead of showing a window, so a test can script the user and then check what was asked. Each
 * kind of question takes its answer from the front of its own queue and falls back to a fixed
 * answer once that queue is empty. Messages and Questions read the record back by kind.
 */
#include "platform/scripted_prompts.h"

namespace vm {

std::vector<QString> ScriptedPromptService::Messages() const {
    std::vector<QString> texts;
    for (const Prompt& prompt : m_prompts) {
        if (prompt.PromptKind == Kind::Message) {
            texts.push_back(prompt.Text);
        }
    }
    return texts;
}

std::vector<QString> ScriptedPromptService::Questions() const {
    std::vector<QString> texts;
    for (const Prompt& prompt : m_prompts) {
        // Both kinds of question count, so the list mixes Yes/No and Yes/No/Cancel texts in the
        // order they were asked.
        if (prompt.PromptKind == Kind::YesNo || prompt.PromptKind == Kind::YesNoCancel) {
            texts.push_back(prompt.Text);
        }
    }
    return texts;
}

void ScriptedPromptService::ShowMessage(const QString& text, const QString& title,
                                        MessageIcon icon) {
    m_prompts.push_back({Kind::Message, text, title, icon});
}

bool ScriptedPromptService::AskYesNo(const QString& text, const QString& title, MessageIcon icon) {
    m_prompts.push_back({Kind::YesNo, text, title, icon});
    if (m_answers.empty()) {
        // With no scripted answer left, the answer is No.
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

Answer ScriptedPromptService::AskYesNoCancel(const QString& text, const QString& title,
                                             MessageIcon icon) {
    m_prompts.push_back({Kind::YesNoCancel, text, title, icon});
    if (m_choices.empty()) {
        // With no scripted choice left, the answer is No, never Cancel.
        return Answer::No;
    }
    const Answer answer = m_choices.front();
    m_choices.pop_front();
    return answer;
}

std::optional<QString> ScriptedPromptService::OpenFileName(const QString& title,
                                                           const QString& folder,
                                                           const QString& /*filter*/) {
    // The filter is not recorded. Open and Save share one queue of file names, so names are used
    // in call order across both.
    m_prompts.push_back({Kind::OpenFile, title, title, MessageIcon::Information, folder});
    if (m_fileNames.empty()) {
        return std::nullopt;
    }
    auto name = std::move(m_fileNames.front());
    m_fileNames.pop_front();
    return name;
}

std::optional<QString> ScriptedPromptService::SaveFileName(const QString& title,
                                                           const QString& folder,
                                                           const QString& /*filter*/) {
    m_prompts.push_back({Kind::SaveFile, title, title, MessageIcon::Information, folder});
    if (m_fileNames.empty()) {
        return std::nullopt;
    }
    auto name = std::move(m_fileNames.front());
    m_fileNames.pop_front();
    return name;
}

std::optional<int> ScriptedPromptService::ChooseItem(const QString& text, const QString& title,
                                                     const QStringList& items) {
    m_prompts.push_back({Kind::ChooseItem, text, title});
    // Only the latest call's items are kept; each call replaces those of the last.
    m_offered = items;
    if (m_items.empty())
        return std::nullopt;
    // A queued nothing lets a test script a cancelled choice.
    const std::optional<int> index = m_items.front();
    m_items.pop_front();
    return index;
}

} // namespace vm
