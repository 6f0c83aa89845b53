/*
 * Turns each typed prompt call into a PromptRequest and hands it to the virtual Ask. The Qt form
 * of Ask maps the request's kind to a message box, a file dialog or an input dialog, and packs
 * what the user did into a PromptReply. Message boxes come from MakeMessageBox and go through
 * RunCentred, which shows a box before centring it and then waits for it modally. Parent chooses
 * the window each dialog sits above when the dialog opens, so the choice follows whatever window
 * is active when Ask runs.
 */
#include "platform/prompt_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "platform/window_placement.h"

namespace vm {
namespace {

// An empty title falls back to the application name, so no box opens with a blank title bar.
QString TitleOrDefault(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Maps the program's icons onto Qt's: Exclamation becomes Warning and Stop becomes Critical.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    }
    // Only a value outside the four enumerators reaches this line, and that box shows no icon.
    return QMessageBox::NoIcon;
}

// A message box lays itself out only when it shows: it is shown first, then centred on the
// screen of the window it belongs to (the column's), then waited for.
int RunCentred(QMessageBox& box) {
    // Application modal, so no other window of the program takes input while the box waits.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    CentreOnScreen(box, ScreenArea::Available);
    return box.exec();
}

// Yes, No and Cancel, with No the default; Escape and closing the box cancel.
Answer RunYesNoCancel(QMessageBox& box) {
    // MakeMessageBox has already given the box Yes and No, with Yes as default and No on Escape;
    // this adds Cancel and replaces both of those settings.
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (RunCentred(box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel and any result other than Yes or No end here.
    default:
        return Answer::Cancel;
    }
}

// The file dialogs return an empty name when the user cancels, and that becomes nothing here.
std::optional<QString> Chosen(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace

void PromptService::ShowMessage(const QString& text, const QString& title, MessageIcon icon) {
    Ask({PromptRequest::Kind::Message, text, title, icon});
}

bool PromptService::AskYesNo(const QString& text, const QString& title, MessageIcon icon) {
    // A reply whose Choice is left at its default No counts as a refusal.
    return Ask({PromptRequest::Kind::YesNo, text, title, icon}).Choice == Answer::Yes;
}

Answer PromptService::AskYesNoCancel(const QString& text, const QString& title, MessageIcon icon) {
    return Ask({PromptRequest::Kind::YesNoCancel, text, title, icon}).Choice;
}

std::optional<QString> PromptService::OpenFileName(const QString& title, const QString& folder,
                                                   const QString& filter) {
    // The dialog's title goes into both Text and Title; Ask passes Text to the file dialog as its
    // caption.
    return Ask({PromptRequest::Kind::OpenFile, title, title, MessageIcon::Information, folder,
                filter})
        .FileName;
}

std::optional<QString> PromptService::SaveFileName(const QString& title, const QString& folder,
                                                   const QString& filter) {
    return Ask({PromptRequest::Kind::SaveFile, title, title, MessageIcon::Information, folder,
                filter})
        .FileName;
}

std::optional<int> PromptService::ChooseItem(const QString& text, const QString& title,
                                             const QStringList& items) {
    // Icon keeps its default, and Items is set afterwards because the braces fill only the first
    // three fields.
    PromptRequest request{PromptRequest::Kind::ChooseItem, text, title};
    request.Items = items;
    return Ask(request).Item;
}

std::optional<QString> PromptService::AskPassword(const QString& text, const QString& title) {
    return Ask({PromptRequest::Kind::Password, text, title}).Password;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            bool question, MessageIcon icon, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(
        BoxIcon(icon), TitleOrDefault(title), text,
        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // Only a question gets a default button; a message has its single OK.
    if (question) {
        box->setDefaultButton(QMessageBox::Yes);
        // Closing the box or pressing Escape answers No.
        box->setEscapeButton(QMessageBox::No);
    }
    return box;
}

// Tries a visible modal dialog first, then the visible active window, then the owner, which is
// null if SetOwner was never called.
QWidget* QtPromptService::Parent() const {
    // A window that is closing (the menu hides before it runs a command) cannot hold a box.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible())
        return active;
    return m_owner;
}

PromptReply QtPromptService::Ask(const PromptRequest& request) {
    using Kind = PromptRequest::Kind;
    switch (request.PromptKind) {
    case Kind::Message:
        // The box is a temporary that is destroyed once RunCentred returns, and a message's reply
        // carries only defaults.
        RunCentred(*MakeMessageBox(request.Text, request.Title, false, request.Icon, Parent()));
        return {};
    case Kind::YesNo: {
        const auto box = MakeMessageBox(request.Text, request.Title, true, request.Icon, Parent());
        // Escape answers No, so only the Yes button gives Yes.
        return {RunCentred(*box) == QMessageBox::Yes ? Answer::Yes : Answer::No};
    }
    case Kind::YesNoCancel:
        return {RunYesNoCancel(
            *MakeMessageBox(request.Text, request.Title, true, request.Icon, Parent()))};
    case Kind::OpenFile:
        // Choice stays No; for the file kinds only FileName carries the answer.
        return {Answer::No, Chosen(QFileDialog::getOpenFileName(Parent(), request.Text,
                                                                request.Folder, request.Filter))};
    case Kind::SaveFile:
        return {Answer::No, Chosen(QFileDialog::getSaveFileName(Parent(), request.Text,
                                                                request.Folder, request.Filter))};
    case Kind::ChooseItem: {
        bool chosen = false;
        // Starts on the first item and does not let the user type a new one; chosen stays false
        // when the dialog is cancelled.
        const QString item = QInputDialog::getItem(Parent(), request.Title, request.Text,
                                                   request.Items, 0, false, &chosen);
        // The index is found by text, so the first match wins among duplicates: picking the third
        // entry of {a, b, a} returns 0.
        const auto index = request.Items.indexOf(item);
        if (!chosen || index < 0)
            return {};
        return {Answer::No, std::nullopt, static_cast<int>(index)};
    }
    case Kind::Password: {
        bool given = false;
        // Typing is hidden and starts empty; unlike the file dialogs, this title falls back to the
        // application name.
        QString password = QInputDialog::getText(Parent(), TitleOrDefault(request.Title),
                                                 request.Text, QLineEdit::Password, {}, &given);
        if (!given)
            return {};
        PromptReply reply;
        reply.Password = std::move(password);
        return reply;
    }
    }
    // Only a kind outside the enumerators reaches here, and it gets an empty reply.
    return {};
}

} // namespace vm
