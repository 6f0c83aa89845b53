#include "platform/prompt_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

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

std::optional<QString> Chosen(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace

QWidget* QtPromptService::Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_owner;
}

void QtPromptService::ShowMessage(const QString& text, const QString& title, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), TitleOrDefault(title), text, QMessageBox::Ok, Parent());
    box.exec();
}

bool QtPromptService::AskYesNo(const QString& text, const QString& title, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), TitleOrDefault(title), text, QMessageBox::Yes | QMessageBox::No,
                    Parent());
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box or pressing Escape answers No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPromptService::OpenFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(Parent(), title, folder, filter));
}

std::optional<QString> QtPromptService::SaveFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(Parent(), title, folder, filter));
}

} // namespace vm
