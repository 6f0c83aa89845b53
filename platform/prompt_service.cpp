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

void QtPromptService::ShowMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, TitleOrDefault(title), text, QMessageBox::Ok);
    box.exec();
}

bool QtPromptService::AskYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, TitleOrDefault(title), text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape answers No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
