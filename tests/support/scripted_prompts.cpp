/*
 * Records each request, then answers it from the queue for its kind, taking answers from the
 * front. Messages and Questions later filter that record by kind.
 */
#include "tests/support/scripted_prompts.h"

namespace vm {
namespace {

// An empty queue gives nullopt, so each caller picks its own default through value_or.
template <typename T> std::optional<T> TakeFront(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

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
        if (prompt.PromptKind == Kind::YesNo || prompt.PromptKind == Kind::YesNoCancel) {
            texts.push_back(prompt.Text);
        }
    }
    return texts;
}

PromptReply ScriptedPromptService::Ask(const PromptRequest& request) {
    m_prompts.push_back(request);
    switch (request.PromptKind) {
    case Kind::Message:
        return {};
    case Kind::YesNo:
        // With no prepared answer, value_or(false) turns the question into No.
        return {TakeFront(m_answers).value_or(false) ? Answer::Yes : Answer::No};
    case Kind::YesNoCancel:
        return {TakeFront(m_choices).value_or(Answer::No)};
    case Kind::OpenFile:
    case Kind::SaveFile:
        // These queues hold optionals themselves, so an empty queue and a queued nullopt both give
        // nullopt, which is a cancel.
        return {Answer::No, TakeFront(m_fileNames).value_or(std::nullopt)};
    case Kind::ChooseItem:
        // Replaced on every choice, so OfferedItems shows only the latest one.
        m_offered = request.Items;
        return {Answer::No, std::nullopt, TakeFront(m_items).value_or(std::nullopt)};
    case Kind::Password: {
        PromptReply reply;
        reply.Password = TakeFront(m_passwords).value_or(std::nullopt);
        return reply;
    }
    }
    // Reached only for a kind value outside the cases above.
    return {};
}

} // namespace vm
