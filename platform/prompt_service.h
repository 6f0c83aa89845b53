#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QMessageBox;

namespace vm {

// Every message box, Yes/No question and file dialog of the program goes through one
// PromptService, so tests can answer them in advance instead of waiting on a window.
class PromptService {
public:
    virtual ~PromptService() = default;

    // A message box with the OK button. An empty title means the application's own.
    virtual void ShowMessage(const QString& text, const QString& title = {}) = 0;
    // A question with Yes and No; true on Yes.
    virtual bool AskYesNo(const QString& text, const QString& title) = 0;
    // File dialogs; nothing when the user cancels.
    virtual std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                                const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                                const QString& filter) = 0;
};

// The box QtPromptService shows: a question (Yes, No) or a message (OK). The text is plain
// text, since messages carry addresses and file names from outside.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            bool question);

// The real dialogs.
class QtPromptService final : public PromptService {
public:
    void ShowMessage(const QString& text, const QString& title = {}) override;
    bool AskYesNo(const QString& text, const QString& title) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
};

} // namespace vm
