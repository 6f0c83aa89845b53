/*
 * Lets prompts be answered without a person. When unattended, messages and yes/no questions are
 * written to standard error, and every prompt gets No with no value; otherwise each request goes
 * to the normal message boxes.
 */
#include "app/unattended_prompts.h"

#include <cstdio>

namespace vm {

void WriteEndingMessage(const QString& text) {
    QString line = text;
    // Each CR-LF pair becomes a space, so a message stays on one line of standard error.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "vellumark: %s\n", line.toLocal8Bit().constData());
}

PromptReply UnattendedPrompts::Ask(const PromptRequest& request) {
    if (!m_unattended)
        return m_boxes.Ask(request);
    using Kind = PromptRequest::Kind;
    switch (request.PromptKind) {
    case Kind::Message:
        WriteEndingMessage(request.Title.isEmpty()
                               ? request.Text
                               : request.Title + QStringLiteral(": ") + request.Text);
        break;
    case Kind::YesNo:
    case Kind::YesNoCancel:
        WriteEndingMessage(request.Title + QStringLiteral(": ") + request.Text +
                           QStringLiteral(" (answered No)"));
        break;
    case Kind::OpenFile:
    case Kind::SaveFile:
    case Kind::ChooseItem:
    case Kind::Password:
        break;
    }
    return {Answer::No, std::nullopt};
}

} // namespace vm
