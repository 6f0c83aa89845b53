#include "platform/prompt_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/window_placement.h"

namespace vm {
namespace {

QString TitleOrDefault(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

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
    return QMessageBox::NoIcon;
}

// A message box lays itself out only when it shows: it is shown first, then centred on the
// screen of the window it belongs to (the column's), then waited for.
int RunCentred(QMessageBox& box) {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    CentreOnScreen(box, ScreenArea::Available);
    return box.exec();
}

std::optional<QString> Chosen(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            bool question, MessageIcon icon, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(
        BoxIcon(icon), TitleOrDefault(title), text,
        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    if (question) {
        box->setDefaultButton(QMessageBox::Yes);
        // Closing the box or pressing Escape answers No.
        box->setEscapeButton(QMessageBox::No);
    }
    return box;
}

QWidget* QtPromptService::Parent() const {
    // A window that is closing (the menu hides before it runs a command) cannot hold a box.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible())
        return active;
    return m_owner;
}

void QtPromptService::ShowMessage(const QString& text, const QString& title, MessageIcon icon) {
    RunCentred(*MakeMessageBox(text, title, false, icon, Parent()));
}

bool QtPromptService::AskYesNo(const QString& text, const QString& title, MessageIcon icon) {
    return RunCentred(*MakeMessageBox(text, title, true, icon, Parent())) == QMessageBox::Yes;
}

Answer QtPromptService::AskYesNoCancel(const QString& text, const QString& title,
                                       MessageIcon icon) {
    const auto box = MakeMessageBox(text, title, true, icon, Parent());
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::Cancel);
    switch (RunCentred(*box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtPromptService::OpenFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(Parent(), title, folder, filter));
}

std::optional<QString> QtPromptService::SaveFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(Parent(), title, folder, filter));
}

std::optional<int> QtPromptService::ChooseItem(const QString& text, const QString& title,
                                               const QStringList& items) {
    bool chosen = false;
    const QString item = QInputDialog::getItem(Parent(), title, text, items, 0, false, &chosen);
    if (!chosen)
        return std::nullopt;
    const auto index = items.indexOf(item);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

} // namespace vm
