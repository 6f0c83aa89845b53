#include "platform/prompt_service.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace vm {
namespace {

QString TitleOrDefault(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

std::optional<QString> Chosen(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            bool question) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, TitleOrDefault(title), text,
                                             question ? QMessageBox::Yes | QMessageBox::No
                                                      : QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    if (question) {
        box->setDefaultButton(QMessageBox::Yes);
        // Closing the box or pressing Escape answers No.
        box->setEscapeButton(QMessageBox::No);
    }
    return box;
}

void QtPromptService::ShowMessage(const QString& text, const QString& title) {
    MakeMessageBox(text, title, false)->exec();
}

bool QtPromptService::AskYesNo(const QString& text, const QString& title) {
    return MakeMessageBox(text, title, true)->exec() == QMessageBox::Yes;
}

std::optional<QString> QtPromptService::OpenFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(nullptr, title, folder, filter));
}

std::optional<QString> QtPromptService::SaveFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(nullptr, title, folder, filter));
}

} // namespace vm
