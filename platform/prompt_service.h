#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

namespace vm {

// The icon beside a message box's text.
enum class MessageIcon { Information, Exclamation, Question, Stop };

// The answer to a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// Every message box, Yes/No question and file dialog of the program goes through one
// PromptService, so tests can answer them in advance instead of waiting on a window.
class PromptService {
public:
    virtual ~PromptService() = default;

    // A message box with the OK button. An empty title means the application's own.
    virtual void ShowMessage(const QString& text, const QString& title = {},
                             MessageIcon icon = MessageIcon::Information) = 0;
    // A question with Yes and No; true on Yes.
    virtual bool AskYesNo(const QString& text, const QString& title,
                          MessageIcon icon = MessageIcon::Question) = 0;
    // A question with Yes, No and Cancel whose default is No; closing it answers Cancel.
    // Services that only know Yes and No answer it with AskYesNo.
    virtual Answer AskYesNoCancel(const QString& text, const QString& title,
                                  MessageIcon icon = MessageIcon::Question) {
        return AskYesNo(text, title, icon) ? Answer::Yes : Answer::No;
    }
    // File dialogs; nothing when the user cancels.
    virtual std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                                const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                                const QString& filter) = 0;
    // One of items chosen from a drop-down list; nothing when the user cancels. Services
    // that cannot ask answer nothing.
    virtual std::optional<int> ChooseItem(const QString& text, const QString& title,
                                          const QStringList& items) {
        (void)text;
        (void)title;
        (void)items;
        return std::nullopt;
    }
};

// The box QtPromptService shows: a question (Yes, No) or a message (OK). The text is plain
// text, since messages carry addresses and file names from outside.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            bool question,
                                            MessageIcon icon = MessageIcon::Information,
                                            QWidget* parent = nullptr);

// The real dialogs.
class QtPromptService final : public PromptService {
public:
    // The boxes stay above the window the user is working in (a dialog of the program),
    // else above the owner (the menu bar), and centre on that window's screen.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    void ShowMessage(const QString& text, const QString& title = {},
                     MessageIcon icon = MessageIcon::Information) override;
    bool AskYesNo(const QString& text, const QString& title,
                  MessageIcon icon = MessageIcon::Question) override;
    Answer AskYesNoCancel(const QString& text, const QString& title,
                          MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter) override;
    std::optional<int> ChooseItem(const QString& text, const QString& title,
                                  const QStringList& items) override;

private:
    QWidget* Parent() const;

    QWidget* m_owner = nullptr;
};

} // namespace vm
