/*
 * Tests CalendarFeedsWindow through a FeedsContext whose callbacks work on a feed vector held in
 * the fixture. The window is built, and Display is called, only on the first control lookup, so a
 * test can change the context first. The tests check the list's four columns and the subject
 * choice. They also check that Refresh Now calls RefreshAll and that a row is re-read only on
 * FeedFinished. Further tests cover how Add accepts, normalises or refuses a typed address, how a
 * failed add is reported, how Remove needs a selection and a yes answer, and which buttons are
 * disabled when their callback is empty.
 */
#include "dialogs/calendar_feeds_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/support/find_control.h"
#include "tests/support/scripted_prompts.h"

namespace vm {
namespace {

// The window over a feed list kept in memory, as the refresher would keep it.
class CalendarFeedsWindowTest : public ::testing::Test {
protected:
    // The first feed has a subject and has never been refreshed. The second is per-course, has a
    // last refresh time and carries a result message.
    CalendarFeedsWindowTest() {
        feeds = {{"https://canvas.example.edu/feeds/user_1.ics", "History", false, 0, "", "", ""},
                 {"https://moodle.example.org/export.php?t=9", "", true, 1'800'000'000,
                  "The feed is not a calendar.", "", ""}};
        context.Prompts = &prompts;
        // Returns a copy of the vector at each call. Later edits to feeds reach the window only
        // when it asks again.
        context.ListFeeds = [this] {
            return feeds;
        };
        context.SubjectNames = [] {
            return std::vector<std::string>{"Biology", "History"};
        };
        // An empty optional means the feed was kept. Any set addFailure is handed back as the
        // error text, and the feed is not stored.
        context.AddFeed = [this](const FeedSettings& feed) -> std::optional<std::string> {
            if (addFailure)
                return addFailure;
            feeds.push_back(feed);
            return std::nullopt;
        };
        // Removes every feed with that address and never reports a failure.
        context.RemoveFeed = [this](const std::string& address) -> std::optional<std::string> {
            std::erase_if(feeds, [&](const FeedSettings& feed) { return feed.Address == address; });
            return std::nullopt;
        };
        context.RefreshAll = [this] {
            ++refreshes;
        };
    }

    // Built lazily, so a test that clears a callback before its first Control call sees the window
    // built without it.
    CalendarFeedsWindow& Window() {
        if (!window) {
            window = std::make_unique<CalendarFeedsWindow>(context);
            window->Display();
        }
        return *window;
    }
    template <class T> T* Control(const char* name) {
        return test::FindControl<T>(Window(), QString::fromLatin1(name));
    }
    // Gives address, subject, last refresh and result, or an empty list when there is no item at
    // that index.
    QStringList Row(int index) {
        QTreeWidgetItem* item = Control<QTreeWidget>("FeedList")->topLevelItem(index);
        if (item == nullptr)
            return {};
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }

    std::vector<FeedSettings> feeds;
    std::optional<std::string> addFailure;
    int refreshes = 0;
    ScriptedPromptService prompts;
    FeedsContext context;
    std::unique_ptr<CalendarFeedsWindow> window;
};

TEST_F(CalendarFeedsWindowTest, ListsEachFeedWithSubjectLastRefreshAndResult) {
    auto* list = Control<QTreeWidget>("FeedList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("https://canvas.example.edu/feeds/user_1.ics"),
                                   QStringLiteral("History"), QStringLiteral("Never"), QString()}));
    const QStringList second = Row(1);
    // A per-course feed shows the per-course label in the subject column instead of a subject
    // name.
    EXPECT_EQ(second[1], QStringLiteral("One subject per course"));
    EXPECT_EQ(second[2], LastRefreshText(1'800'000'000));
    EXPECT_NE(second[2], QStringLiteral("Never"));
    EXPECT_EQ(second[3], QStringLiteral("The feed is not a calendar."));

    // The subject choice offers one subject per course first, then the subjects.
    auto* subjects = Control<QComboBox>("SubjectCmb");
    // The per-course label plus the two names from SubjectNames, so index 1 is Biology and index 2
    // is History.
    ASSERT_EQ(subjects->count(), 3);
    EXPECT_EQ(subjects->itemText(0), QStringLiteral("One subject per course"));
    EXPECT_EQ(subjects->itemText(2), QStringLiteral("History"));
}

TEST_F(CalendarFeedsWindowTest, RefreshNowRefreshesEveryFeedAndAFinishedFeedShowsItsResult) {
    Control<QPushButton>("RefreshBut")->click();
    EXPECT_EQ(refreshes, 1);
    feeds[0].LastRefresh = 1'800'000'000;
    feeds[0].LastResult = "OK";
    // Changing the fixture's vector alone does not change the row; FeedFinished for that address
    // is what re-reads it.
    EXPECT_EQ(Row(0)[3], QString()); // not read again until the refresher says so
    Window().FeedFinished(feeds[0].Address);
    EXPECT_EQ(Row(0)[2], LastRefreshText(1'800'000'000));
    EXPECT_EQ(Row(0)[3], QStringLiteral("OK"));
}

TEST_F(CalendarFeedsWindowTest, AddKeepsACheckedAddressWithItsSubjectOrSaysWhatIsWrong) {
    // Subject is the combo index chosen before Add. SubjectName is the subject expected on the
    // stored feed.
    struct Case {
        const char* Typed;
        int Subject;
        const char* Added; // empty: refused with a message holding Message
        bool PerCourse;
        const char* SubjectName;
        const char* Message;
    };
    // The cases cover five inputs: spaces trimmed and the webcal scheme turned into https with
    // Biology; the per-course entry storing an empty subject; a plain http address refused; text
    // that is no address refused; and an address already in the list refused.
    const Case cases[] = {
        {" webcal://school.example/cal.ics ", 1, "https://school.example/cal.ics", false, "Biology",
         ""},
        {"https://school.example/b.ics", 0, "https://school.example/b.ics", true, "", ""},
        {"http://school.example/c.ics", 2, "", false, "", "only over https"},
        {"my school calendar", 2, "", false, "", "not the address of a calendar feed"},
        {"https://canvas.example.edu/feeds/user_1.ics", 2, "", false, "", "already in the list"},
    };
    for (const Case& c : cases) {
        const std::size_t before = feeds.size();
        const std::size_t messages = prompts.Messages().size();
        Control<QLineEdit>("AddressTxt")->setText(QString::fromLatin1(c.Typed));
        Control<QComboBox>("SubjectCmb")->setCurrentIndex(c.Subject);
        Control<QPushButton>("AddBut")->click();
        // An empty Added string selects the refusal branch.
        if (*c.Added != '\0') {
            ASSERT_EQ(feeds.size(), before + 1) << c.Typed;
            EXPECT_EQ(feeds.back().Address, c.Added);
            EXPECT_EQ(feeds.back().PerCourse, c.PerCourse) << c.Typed;
            EXPECT_EQ(feeds.back().Subject, c.SubjectName) << c.Typed;
            // An accepted address raises no message, clears the field, and leaves the list with
            // one row per stored feed.
            EXPECT_EQ(prompts.Messages().size(), messages) << c.Typed;
            EXPECT_TRUE(Control<QLineEdit>("AddressTxt")->text().isEmpty());
            EXPECT_EQ(Control<QTreeWidget>("FeedList")->topLevelItemCount(),
                      static_cast<int>(feeds.size()));
        } else {
            EXPECT_EQ(feeds.size(), before) << c.Typed;
            // A refusal raises exactly one message and stores nothing.
            ASSERT_EQ(prompts.Messages().size(), messages + 1) << c.Typed;
            EXPECT_TRUE(prompts.Messages().back().contains(QString::fromLatin1(c.Message)))
                << c.Typed << ": " << prompts.Messages().back().toStdString();
            // The address stays for the student to mend.
            EXPECT_EQ(Control<QLineEdit>("AddressTxt")->text(), QString::fromLatin1(c.Typed));
        }
    }
}

TEST_F(CalendarFeedsWindowTest, AFeedThatCannotBeKeptIsReported) {
    // The error text comes back through AddFeed. The window must show it and leave the two feeds
    // as they were.
    addFailure = "The feed list could not be written. Error 28 No space left on device";
    Control<QLineEdit>("AddressTxt")->setText(QStringLiteral("https://school.example/d.ics"));
    Control<QPushButton>("AddBut")->click();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(prompts.Messages()[0].contains(QStringLiteral("No space left")));
    EXPECT_EQ(feeds.size(), 2u);
}

TEST_F(CalendarFeedsWindowTest, RemoveAsksFirstAndNeedsASelectedFeed) {
    auto* list = Control<QTreeWidget>("FeedList");
    auto* noFeed = Control<QLabel>("NoFeed");
    // With nothing selected, Remove only shows the NoFeed label and asks no question.
    Control<QPushButton>("RemoveBut")->click();
    EXPECT_FALSE(noFeed->isHidden());
    EXPECT_TRUE(prompts.Questions().empty());

    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(noFeed->isHidden());
    // A no answer keeps both feeds. The question names the selected feed's host.
    prompts.QueueAnswer(false);
    Control<QPushButton>("RemoveBut")->click();
    ASSERT_EQ(prompts.Questions().size(), 1u);
    EXPECT_TRUE(prompts.Questions()[0].contains(QStringLiteral("moodle.example.org")));
    EXPECT_EQ(feeds.size(), 2u);

    // The second feed is selected again, and a yes answer removes it, leaving only the History
    // feed and one row.
    list->setCurrentItem(list->topLevelItem(1));
    prompts.QueueAnswer(true);
    Control<QPushButton>("RemoveBut")->click();
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0].Subject, "History");
    EXPECT_EQ(list->topLevelItemCount(), 1);
}

// The callbacks are cleared before the window is built. RemoveFeed is still set, so Remove stays
// enabled.
TEST_F(CalendarFeedsWindowTest, CommandsWithoutTheirServiceAreDisabled) {
    context.AddFeed = {};
    context.RefreshAll = {};
    EXPECT_FALSE(Control<QPushButton>("AddBut")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("RefreshBut")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("RemoveBut")->isEnabled());
}

} // namespace
} // namespace vm
