/*
 * Tests ScriptedPromptService, a PromptService that records each prompt with its kind, text,
 * title, folder, filter and icon. It answers from separate queues for yes/no questions,
 * yes/no/cancel choices, passwords and file names, and an empty queue answers no, or gives no file
 * name or password. Most calls go through a PromptService reference, as program code makes them.
 * The last test reads screen measures and the Escape key, first without and then with a
 * QGuiApplication.
 */
#include "tests/support/scripted_prompts.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/key_state.h"
#include "platform/screen_measures.h"
#include "tests/support/qstring_printer.h"

namespace vm {
namespace {

using namespace Qt::StringLiterals;
using Kind = ScriptedPromptService::Kind;

TEST(ScriptedPromptService, RecordsEveryPromptInOrder) {
    ScriptedPromptService script;
    PromptService& prompts = script;
    prompts.ShowMessage(u"Running from C:"_s);
    prompts.AskYesNo(u"Play?"_s, u"Play Tutorial?"_s);
    prompts.OpenFileName(u"Import"_s, u"/tmp"_s, u"*.vmst"_s);
    prompts.ShowMessage(u"Done"_s, u"Export"_s);
    prompts.SaveFileName(u"Export"_s, u"/tmp"_s, u"*.vmst"_s);

    // Prompts holds every prompt, while Messages and Questions keep only the texts of messages and
    // of yes/no questions.
    const auto& recorded = script.Prompts();
    ASSERT_EQ(recorded.size(), 5U);
    const std::vector<Kind> kinds{Kind::Message, Kind::YesNo, Kind::OpenFile, Kind::Message,
                                  Kind::SaveFile};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(recorded[i].PromptKind, kinds[i]) << i;
    }
    EXPECT_TRUE(recorded[0].Title.isEmpty()) << "the default title stays visible as empty";
    EXPECT_EQ(recorded[1].Title, u"Play Tutorial?"_s);
    // For a file dialog the first argument is stored as Text, followed by the folder and the
    // filter.
    EXPECT_EQ(recorded[2].Text, u"Import"_s);
    EXPECT_EQ(recorded[2].Folder, u"/tmp"_s);
    EXPECT_EQ(recorded[2].Filter, u"*.vmst"_s);
    EXPECT_EQ(recorded[3].Title, u"Export"_s);

    EXPECT_EQ(script.Messages(), (std::vector<QString>{u"Running from C:"_s, u"Done"_s}));
    EXPECT_EQ(script.Questions(), std::vector<QString>{u"Play?"_s});
}

TEST(ScriptedPromptService, AnswersPasswordsInTurnThenCancelsAndRecordsNoneOfThem) {
    ScriptedPromptService script;
    PromptService& prompts = script;
    // Answers come out in queue order, first the text and then a cancel; the third ask finds the
    // queue empty and cancels too.
    script.QueuePassword(u"first secret"_s);
    script.QueuePassword(std::nullopt);
    EXPECT_EQ(prompts.AskPassword(u"Password of ada:"_s, u"Calendar Server"_s), u"first secret"_s);
    EXPECT_FALSE(prompts.AskPassword(u"Password of ada:"_s, u"Calendar Server"_s));
    EXPECT_FALSE(prompts.AskPassword(u"Password of ada:"_s, u"Calendar Server"_s));
    ASSERT_EQ(script.Prompts().size(), 3U);
    for (const auto& prompt : script.Prompts()) {
        EXPECT_EQ(prompt.PromptKind, Kind::Password);
        // Text holds the prompt's label and never the answer, so no password reaches the record.
        EXPECT_FALSE(prompt.Text.contains(u"secret"_s));
    }
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_TRUE(script.Questions().empty());
}

TEST(ScriptedPromptService, RecordsTheIconOfEachBox) {
    ScriptedPromptService script;
    PromptService& prompts = script;
    prompts.ShowMessage(u"Saved"_s);
    prompts.ShowMessage(u"Not found"_s, u"File Not Found"_s, MessageIcon::Exclamation);
    prompts.ShowMessage(u"Failed"_s, u"Download Error"_s, MessageIcon::Stop);
    prompts.AskYesNo(u"Play?"_s, u"Play Tutorial?"_s);
    const auto& recorded = script.Prompts();
    ASSERT_EQ(recorded.size(), 4U);
    // A plain message informs and a question asks, unless the caller names another icon.
    EXPECT_EQ(recorded[0].Icon, MessageIcon::Information);
    EXPECT_EQ(recorded[1].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(recorded[2].Icon, MessageIcon::Stop);
    EXPECT_EQ(recorded[3].Icon, MessageIcon::Question);
}

TEST(ScriptedPromptService, AnswersQuestionsInTurnThenNo) {
    ScriptedPromptService script;
    // Three answers for five asks: the last two find the queue empty and get false.
    script.QueueAnswer(true);
    script.QueueAnswer(false);
    script.QueueAnswer(true);
    std::vector<bool> answers;
    for (int i = 0; i < 5; ++i) {
        answers.push_back(script.AskYesNo(u"Q"_s, u"T"_s));
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false, false}));
}

// Yes/No/Cancel questions take their own queue, and neither kind of question takes the
// other's answers.
TEST(ScriptedPromptService, ChoicesHaveTheirOwnQueueThenNo) {
    ScriptedPromptService script;
    script.QueueChoice(Answer::Cancel);
    script.QueueChoice(Answer::Yes);
    script.QueueAnswer(true);

    // Choices come out in queue order, so the Cancel queued first comes first.
    EXPECT_EQ(script.AskYesNoCancel(u"Q"_s, u"T"_s), Answer::Cancel);
    // This is the yes/no queue's true answer, untouched by the two queued choices.
    EXPECT_TRUE(script.AskYesNo(u"Q"_s, u"T"_s));
    EXPECT_EQ(script.AskYesNoCancel(u"Q"_s, u"T"_s), Answer::Yes);
    // The choice queue is now empty, and the answer is No, not Cancel.
    EXPECT_EQ(script.AskYesNoCancel(u"Q"_s, u"T"_s), Answer::No);
    // The one yes/no answer was taken above, so this ask gets false.
    EXPECT_FALSE(script.AskYesNo(u"Q"_s, u"T"_s));
    ASSERT_EQ(script.Prompts().size(), 5U);
    EXPECT_EQ(script.Prompts()[0].PromptKind, Kind::YesNoCancel);
}

TEST(ScriptedPromptService, FileDialogsShareOneQueueThenCancel) {
    ScriptedPromptService script;
    script.QueueFileName(u"/tmp/a.vmst"_s);
    script.QueueFileName(std::nullopt);
    script.QueueFileName(u"/tmp/b.vmst"_s);
    // A queued answer to a question must not be taken by a file dialog, nor the reverse.
    script.QueueAnswer(true);

    // Open and Save take from one queue in order: a name, a cancel, a name, and after that an
    // empty queue means cancel.
    EXPECT_EQ(script.OpenFileName(u"Open"_s, {}, {}), std::optional<QString>(u"/tmp/a.vmst"_s));
    EXPECT_EQ(script.SaveFileName(u"Save"_s, {}, {}), std::nullopt);
    EXPECT_EQ(script.SaveFileName(u"Save"_s, {}, {}), std::optional<QString>(u"/tmp/b.vmst"_s));
    EXPECT_EQ(script.OpenFileName(u"Open"_s, {}, {}), std::nullopt);
    // The true answer queued for questions is still there after four file dialogs.
    EXPECT_TRUE(script.AskYesNo(u"Q"_s, u"T"_s));
}

TEST(Desktop, ScreenMeasuresAndEscapeKeyWithAndWithoutAnApplication) {
    // Must run before any QGuiApplication exists in the process; no other test in this file makes
    // one.
    ASSERT_EQ(qGuiApp, nullptr);
    const ScreenMeasures defaults;
    // Without an application, ReadScreenMeasures gives the default-constructed values.
    const ScreenMeasures without = ReadScreenMeasures();
    EXPECT_EQ(without.FullScreenWorkWidth, defaults.FullScreenWorkWidth);
    EXPECT_EQ(without.MaximisedHeight, defaults.MaximisedHeight);
    EXPECT_EQ(without.ScreenWidth, defaults.ScreenWidth);
    EXPECT_EQ(without.ScreenHeight, defaults.ScreenHeight);
    EXPECT_FALSE(EscapeKeyHeld());

    // argc and argv must stay valid while the application lives, so they are locals of this scope;
    // the name is a writable array because argv holds non-const pointers.
    int argc = 1;
    char name[] = "test_scripted_prompts";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // The sizes below hold only for the offscreen platform, so any other platform stops the test
    // here.
    ASSERT_EQ(QGuiApplication::platformName(), u"offscreen"_s);
    // The offscreen platform's one screen is 800 by 800 pixels.
    const ScreenMeasures measures = ReadScreenMeasures();
    // Measures come at 15 units per pixel, so 800 pixels give 12000; here the work width and
    // maximised height equal the full screen.
    EXPECT_EQ(measures.FullScreenWorkWidth, 800 * 15);
    EXPECT_EQ(measures.MaximisedHeight, 800 * 15);
    EXPECT_EQ(measures.ScreenWidth, 800 * 15);
    EXPECT_EQ(measures.ScreenHeight, 800 * 15);
    EXPECT_FALSE(EscapeKeyHeld());
}

} // namespace
} // namespace vm
