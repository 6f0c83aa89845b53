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

// One prompt as the program asks it: a message box, a question, a file dialog, a choice
// from a list or a password.
struct PromptRequest {
    enum class Kind { Message, YesNo, YesNoCancel, OpenFile, SaveFile, ChooseItem, Password };
    Kind PromptKind = Kind::Message;
    QString Text; // message or question text, or the file dialog's title
    QString Title;
    MessageIcon Icon = MessageIcon::Information; // of a message box or a question
    QString Folder = {};                         // where a file dialog opens
    QString Filter = {};                         // the file types a file dialog offers
    QStringList Items = {};                      // what a choice offers
};

// What the user did with a prompt: the button of a question, the file a dialog chose or
// the item of a choice (nothing when it was cancelled). A message box needs neither.
struct PromptReply {
    Answer Choice = Answer::No;
    std::optional<QString> FileName = std::nullopt;
    std::optional<int> Item = std::nullopt; // the index of the item chosen
    // The password typed (nothing when cancelled). Whoever asked keeps it in memory only.
    std::optional<QString> Password = std::nullopt;
};

// Every message box, Yes/No question and file dialog of the program goes through one
// PromptService, so tests can answer them in advance instead of waiting on a window. The
// calls below describe the prompt and hand it to Ask, the one place a service differs:
// whatever wraps a service passes the whole request on and so misses no kind of prompt.
class PromptService {
public:
    virtual ~PromptService() = default;

    // A message box with the OK button. An empty title means the application's own.
    void ShowMessage(const QString& text, const QString& title = {},
                     MessageIcon icon = MessageIcon::Information);
    // A question with Yes and No; true on Yes.
    bool AskYesNo(const QString& text, const QString& title,
                  MessageIcon icon = MessageIcon::Question);
    // A question with Yes, No and Cancel whose default is No; closing it answers Cancel.
    Answer AskYesNoCancel(const QString& text, const QString& title,
                          MessageIcon icon = MessageIcon::Question);
    // File dialogs; nothing when the user cancels.
    std::optional<QString> OpenFileName(const QString& title, const QString& folder,
                                        const QString& filter);
    std::optional<QString> SaveFileName(const QString& title, const QString& folder,
                                        const QString& filter);
    // One of items chosen from a drop-down list; nothing when the user cancels.
    std::optional<int> ChooseItem(const QString& text, const QString& title,
                                  const QStringList& items);
    // A password typed into a hidden box; nothing when the user cancels.
    std::optional<QString> AskPassword(const QString& text, const QString& title);

    // Shows the prompt and waits for the user's reply.
    virtual PromptReply Ask(const PromptRequest& request) = 0;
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

    PromptReply Ask(const PromptRequest& request) override;

private:
    QWidget* Parent() const;

    QWidget* m_owner = nullptr;
};

} // namespace vm
