#pragma once

#include "platform/prompt_service.h"

namespace vm {

// The running program's prompts: the real boxes until the system ends the program. From
// then on nobody may be there to answer and the end must not wait, so messages go to
// standard error, questions are answered No and file dialogs cancelled.
class UnattendedPrompts final : public PromptService {
public:
    explicit UnattendedPrompts(PromptService& boxes) : m_boxes(boxes) {}

    void SetUnattended() { m_unattended = true; }
    bool Unattended() const { return m_unattended; }

    void ShowMessage(const QString& text, const QString& title = {},
                     MessageIcon icon = MessageIcon::Information) override;
    bool AskYesNo(const QString& text, const QString& title,
                  MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<int> ChooseItem(const QString& text, const QString& title,
                                  const QStringList& items) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;

private:
    PromptService& m_boxes;
    bool m_unattended = false;
};

// A message of the ending program on standard error, since no window may show it.
void WriteEndingMessage(const QString& text);

} // namespace vm
