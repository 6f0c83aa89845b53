#include "app/unattended_prompts.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vm {
namespace {

using namespace Qt::StringLiterals;
using Kind = PromptRequest::Kind;

// One prompt of each kind, asked through the wrapper; what each call returned, as text.
std::vector<std::string> AskOneOfEach(PromptService& prompts) {
    std::vector<std::string> replies;
    prompts.ShowMessage(u"Saved"_s, u"Export"_s, MessageIcon::Exclamation);
    replies.push_back("message");
    replies.push_back(prompts.AskYesNo(u"Play?"_s, u"Play Tutorial?"_s) ? "yes" : "no");
    switch (prompts.AskYesNoCancel(u"Delete?"_s, u"Delete Subject"_s)) {
    case Answer::Yes:
        replies.push_back("yes");
        break;
    case Answer::No:
        replies.push_back("no");
        break;
    case Answer::Cancel:
        replies.push_back("cancel");
        break;
    }
    replies.push_back(prompts.OpenFileName(u"Import"_s, u"/media"_s, u"*.vmst"_s)
                          .value_or(u"cancelled"_s)
                          .toStdString());
    replies.push_back(prompts.SaveFileName(u"Export"_s, u"/home"_s, u"*.vmst"_s)
                          .value_or(u"cancelled"_s)
                          .toStdString());
    return replies;
}

void QueueAnswersToEveryKind(ScriptedPromptService& boxes) {
    boxes.QueueAnswer(true);
    boxes.QueueChoice(Answer::Cancel);
    boxes.QueueFileName(u"/media/in.vmst"_s);
    boxes.QueueFileName(u"/home/out.vmst"_s);
}

// Until the system ends the program, every kind of prompt reaches the real boxes whole,
// and their answers come back: Cancel too, and the file dialog's filter.
TEST(UnattendedPromptsTest, AttendedEveryPromptReachesTheBoxesWhole) {
    ScriptedPromptService boxes;
    QueueAnswersToEveryKind(boxes);
    UnattendedPrompts prompts(boxes);

    EXPECT_EQ(
        AskOneOfEach(prompts),
        (std::vector<std::string>{"message", "yes", "cancel", "/media/in.vmst", "/home/out.vmst"}));
    const auto& shown = boxes.Prompts();
    ASSERT_EQ(shown.size(), 5u);
    const std::vector<Kind> kinds{Kind::Message, Kind::YesNo, Kind::YesNoCancel, Kind::OpenFile,
                                  Kind::SaveFile};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(shown[i].PromptKind, kinds[i]) << i;
    EXPECT_EQ(shown[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown[2].Title, u"Delete Subject"_s);
    EXPECT_EQ(shown[3].Folder, u"/media"_s);
    EXPECT_EQ(shown[4].Filter, u"*.vmst"_s);
}

// Once it ends, no box shows: whatever the boxes would answer, questions are answered No,
// file dialogs cancelled, and messages and questions written to standard error.
TEST(UnattendedPromptsTest, UnattendedNothingReachesTheBoxes) {
    ScriptedPromptService boxes;
    QueueAnswersToEveryKind(boxes);
    UnattendedPrompts prompts(boxes);
    prompts.SetUnattended();

    testing::internal::CaptureStderr();
    const std::vector<std::string> replies = AskOneOfEach(prompts);
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(replies, (std::vector<std::string>{"message", "no", "no", "cancelled", "cancelled"}));
    EXPECT_TRUE(boxes.Prompts().empty());
    EXPECT_NE(written.find("vellumark: Export: Saved\n"), std::string::npos) << written;
    EXPECT_NE(written.find("vellumark: Play Tutorial?: Play? (answered No)\n"), std::string::npos)
        << written;
    EXPECT_NE(written.find("vellumark: Delete Subject: Delete? (answered No)\n"), std::string::npos)
        << written;
}

} // namespace
} // namespace vm

namespace vm {
namespace {

// A password question reaches the boxes while attended; unattended it is not asked (the
// synchronisation that wanted it goes without) and nothing is written about it.
TEST(UnattendedPromptsTest, PasswordsAreAskedOnlyWhileAttended) {
    ScriptedPromptService boxes;
    boxes.QueuePassword(QStringLiteral("typed"));
    boxes.QueuePassword(QStringLiteral("never used"));
    UnattendedPrompts prompts(boxes);
    EXPECT_EQ(prompts.AskPassword(QStringLiteral("Password:"), QStringLiteral("Calendar Server")),
              QStringLiteral("typed"));
    prompts.SetUnattended();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(
        prompts.AskPassword(QStringLiteral("Password:"), QStringLiteral("Calendar Server")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(boxes.Prompts().size(), 1U);
}

} // namespace
} // namespace vm
