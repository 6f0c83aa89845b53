#include "app/unattended_prompts.h"

#include <cstdio>

namespace vm {

void WriteEndingMessage(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "vellumark: %s\n", line.toLocal8Bit().constData());
}

void UnattendedPrompts::ShowMessage(const QString& text, const QString& title, MessageIcon icon) {
    if (!m_unattended) {
        m_boxes.ShowMessage(text, title, icon);
        return;
    }
    WriteEndingMessage(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
}

bool UnattendedPrompts::AskYesNo(const QString& text, const QString& title, MessageIcon icon) {
    if (!m_unattended)
        return m_boxes.AskYesNo(text, title, icon);
    WriteEndingMessage(title + QStringLiteral(": ") + text + QStringLiteral(" (answered No)"));
    return false;
}

std::optional<QString> UnattendedPrompts::OpenFileName(const QString& title, const QString& folder,
                                                       const QString& filter) {
    if (m_unattended)
        return std::nullopt;
    return m_boxes.OpenFileName(title, folder, filter);
}

std::optional<QString> UnattendedPrompts::SaveFileName(const QString& title, const QString& folder,
                                                       const QString& filter) {
    if (m_unattended)
        return std::nullopt;
    return m_boxes.SaveFileName(title, folder, filter);
}

std::optional<int> UnattendedPrompts::ChooseItem(const QString& text, const QString& title,
                                                 const QStringList& items) {
    if (m_unattended)
        return std::nullopt;
    return m_boxes.ChooseItem(text, title, items);
}

} // namespace vm
