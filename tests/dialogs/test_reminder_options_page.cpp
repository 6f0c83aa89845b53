/*
 * Checks that the reminder options page shows its default captions and time, gives back through
 * Read what Fill put in, reads each check box into its own lead, and accepts or refuses typed
 * times. The fixture owns one page and finds its controls by object name, so renaming a control in
 * the page breaks these lookups. Each case refills the page before changing a control, so no case
 * depends on what an earlier one left behind.
 */
#include "dialogs/reminder_options_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace vm {
namespace {

class ReminderOptionsPageTest : public ::testing::Test {
protected:
    // Looks a box up by object name; a missing name records a failure and returns null, so callers
    // go on only when the name exists.
    QCheckBox* Check(const char* name) {
        auto* box = m_page.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    QLineEdit* TimeBox() {
        auto* box = m_page.findChild<QLineEdit*>(QStringLiteral("ReminderTimeBox"));
        EXPECT_NE(box, nullptr);
        return box;
    }

    ReminderOptionsPage m_page;
};

TEST_F(ReminderOptionsPageTest, ShowsTheDefaultsWithTheirCaptions) {
    EXPECT_EQ(Check("OnTheDayCheck")->text(), QStringLiteral("On the day"));
    EXPECT_EQ(Check("OneDayBeforeCheck")->text(), QStringLiteral("One day before"));
    EXPECT_EQ(Check("ThreeDaysBeforeCheck")->text(), QStringLiteral("Three days before"));
    EXPECT_EQ(Check("OneWeekBeforeCheck")->text(), QStringLiteral("One week before"));
    EXPECT_EQ(TimeBox()->text(), QStringLiteral("08:00"));
    // The untouched page must read back equal to a default-constructed ReminderSettings, so the
    // shown boxes and 08:00 have to match that struct's defaults.
    EXPECT_EQ(m_page.Read(), ReminderSettings{});
    EXPECT_FALSE(m_page.TimeProblem());
}

// What is filled in is read back, and each box reads into its own lead.
TEST_F(ReminderOptionsPageTest, ReadGivesBackWhatWasFilledAndChanged) {
    ReminderSettings settings;
    settings.OnTheDay = false;
    settings.OneDayBefore = false;
    settings.ThreeDaysBefore = true;
    settings.OneWeekBefore = true;
    // 21 * 60 + 5 = 1265 minutes, which Fill shows as "21:05" with two-digit hour and minute.
    settings.MinuteOfDay = 21 * 60 + 5;
    m_page.Fill(settings);
    EXPECT_EQ(TimeBox()->text(), QStringLiteral("21:05"));
    EXPECT_EQ(m_page.Read(), settings);

    const struct {
        const char* Box;
        ReminderLead Lead;
    } boxes[] = {{"OnTheDayCheck", ReminderLead::OnTheDay},
                 {"OneDayBeforeCheck", ReminderLead::OneDayBefore},
                 {"ThreeDaysBeforeCheck", ReminderLead::ThreeDaysBefore},
                 {"OneWeekBeforeCheck", ReminderLead::OneWeekBefore}};
    // Refilling before each toggle means only one box differs from settings; expected flips just
    // that lead through Set and Has, so a box that wrote into another lead would fail here.
    for (const auto& box : boxes) {
        m_page.Fill(settings);
        Check(box.Box)->toggle();
        ReminderSettings expected = settings;
        expected.Set(box.Lead, !settings.Has(box.Lead));
        EXPECT_EQ(m_page.Read(), expected) << box.Box;
    }
}

// A time that cannot be read is refused with its reason, and keeps the time filled in.
TEST_F(ReminderOptionsPageTest, ATypedTimeIsReadOrRefused) {
    // Accepted: a one- or two-digit hour 0 to 23, a two-digit minute 0 to 59, and surrounding
    // spaces. Refused: hour 24 or more, minute 60 or more, a missing or one-digit minute, empty
    // text, letters, a sign and a three-digit hour.
    const struct {
        const char* Typed;
        std::optional<std::int32_t> Minute;
    } cases[] = {
        {"07:30", 7 * 60 + 30},
        {"7:30", 7 * 60 + 30},
        {" 23:59 ", 23 * 60 + 59},
        {"00:00", 0},
        {"24:00", {}},
        {"12:60", {}},
        {"8", {}},
        {"8:5", {}},
        {"", {}},
        {"ab:cd", {}},
        {"-1:00", {}},
        {"123:00", {}},
    };
    ReminderSettings filled;
    filled.MinuteOfDay = 18 * 60;
    // Each case starts from 18:00 (1080 minutes); a refused entry such as "24:00" leaves Read's
    // MinuteOfDay at 1080 through value_or, while TimeProblem holds a message.
    for (const auto& c : cases) {
        m_page.Fill(filled);
        TimeBox()->setText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(ReminderOptionsPage::ParseTypedTime(QString::fromLatin1(c.Typed)), c.Minute)
            << c.Typed;
        EXPECT_EQ(m_page.Read().MinuteOfDay, c.Minute.value_or(18 * 60)) << c.Typed;
        const auto problem = m_page.TimeProblem();
        EXPECT_EQ(problem.has_value(), !c.Minute.has_value()) << c.Typed;
        if (problem) {
            // Every refusal text mentions 08:00, whatever was typed.
            EXPECT_TRUE(problem->contains(QStringLiteral("08:00"))) << c.Typed;
        }
    }
}

} // namespace
} // namespace vm
