/*
 * Checks how BuildDisplayOrder picks projects for the list and orders them by DaysToGo, and how
 * ComputeDaysToGo fills DaysToGo and the latest and earliest bounds from a reference day. Each
 * test fills an AppState through the fixture, whose Add keeps DueDate and DaysToGo consistent with
 * the fixed Today. Results are read back through DisplayOrder and DisplayCount.
 * BuildDisplayOrder's return value is checked as the last shown position, one less than
 * DisplayCount, so -1 means nothing is shown. RefreshDisplayOrder is checked to count days from
 * the given day and order the whole list.
 */
#include "core/list/display_order.h"

#include "core/app_state.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/dates/day_number.h"

namespace vm {
namespace {

constexpr std::int32_t Today = 39480; // 2 February 2008

class DisplayOrderTest : public ::testing::Test {
protected:
    // Both subjects start visible, with Maths at index 0 and History at 1; tests hide one by
    // setting Hidden on its entry.
    void SetUp() override {
        state.SubjectList = {{"Maths", Colour::FromStored(0x0000FF), false},
                             {"History", Colour::FromStored(0x00FF00), false}};
    }

    // ID is the one-based position in ProjectList. DueDate and DaysToGo are set together, so
    // BuildDisplayOrder can be tested without calling ComputeDaysToGo first.
    void Add(const char* title, const char* subject, std::int32_t daysToGo,
             ProjectClass projectClass = ProjectClass::Normal) {
        ProjectRecord project;
        project.ID = static_cast<std::int32_t>(state.ProjectList.size()) + 1;
        project.Title = title;
        project.Subject = subject;
        project.DueDate = Today + daysToGo;
        project.DaysToGo = daysToGo;
        project.Class = projectClass;
        state.ProjectList.push_back(project);
    }

    // Only the first DisplayCount entries count as shown; entries of DisplayOrder beyond them are
    // not compared.
    std::vector<std::int32_t> Shown() const {
        return {state.DisplayOrder.begin(), state.DisplayOrder.begin() + state.DisplayCount};
    }

    AppState state;
};

TEST_F(DisplayOrderTest, MostUrgentFirstAndTiesKeepListOrder) {
    Add("a", "Maths", 5);
    Add("b", "History", 0);
    Add("c", "Maths", -3);
    Add("d", "History", 5);
    Add("e", "Maths", 0);
    EXPECT_EQ(BuildDisplayOrder(state, 4), 4);
    // Sorted by DaysToGo: -3 at index 2, then the two zeros in list order (1, 4), then the two
    // fives (0, 3).
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{2, 1, 4, 0, 3}));
}

TEST_F(DisplayOrderTest, ChoiceOfProjects) {
    Add("delivered", "Maths", -10, ProjectClass::Delivered);
    Add("", "", 1);
    Add("only a title", "", 2);
    Add("", "History", 3);
    Add("removed", "Maths", 4, ProjectClass::Removed);
    Add("deleted subject", "Chemistry", 5);
    Add("complete", "Maths", 6, ProjectClass::Complete);
    // Only the Delivered project and the one with neither title nor subject are left out. Removed,
    // Complete, a subject missing from SubjectList, and a title or subject alone all stay, giving
    // five entries and a return of 4.
    EXPECT_EQ(BuildDisplayOrder(state, 6), 4);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{2, 3, 4, 5, 6}));
}

TEST_F(DisplayOrderTest, HiddenSubjectLeavesTheList) {
    Add("a", "Maths", 1);
    Add("b", "History", 2);
    Add("c", "Chemistry", 3); // subject no longer exists: still shown
    state.SubjectList[0].Hidden = true;
    ASSERT_TRUE(AnySubjectHidden(state));
    // Hiding Maths drops index 0 only; the Chemistry project has no subject entry that could hide
    // it.
    EXPECT_EQ(BuildDisplayOrder(state, 2), 1);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 2}));

    // Unhiding brings index 0 back on the next build, making the return 2.
    state.SubjectList[0].Hidden = false;
    EXPECT_FALSE(AnySubjectHidden(state));
    EXPECT_EQ(BuildDisplayOrder(state, 2), 2);
}

TEST_F(DisplayOrderTest, LastIndexLimitsTheEntries) {
    Add("a", "Maths", 3);
    Add("b", "Maths", 2);
    Add("c", "Maths", 1);
    const struct {
        std::int32_t LastIndex;
        std::vector<std::int32_t> Expected;
    } cases[] = {{-1, {}}, {0, {0}}, {1, {1, 0}}, {2, {2, 1, 0}}, {100, {2, 1, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(BuildDisplayOrder(state, c.LastIndex),
                  static_cast<std::int32_t>(c.Expected.size()) - 1);
        EXPECT_EQ(Shown(), c.Expected) << c.LastIndex;
    }
}

TEST_F(DisplayOrderTest, EmptyListGivesMinusOne) {
    Add("a", "Maths", 3);
    ASSERT_EQ(BuildDisplayOrder(state, 0), 0);
    // The first build leaves DisplayCount at 1, so the second build has to reset it to 0 for the
    // empty list.
    state.ProjectList.clear();
    EXPECT_EQ(BuildDisplayOrder(state, 0), -1);
    EXPECT_EQ(state.DisplayCount, 0);
}

// The order the exchange passes produce, to check the sort against.
std::vector<std::int32_t> ExchangeSorted(const AppState& state, std::vector<std::int32_t> order) {
    // Repeats passes over adjacent pairs until a pass swaps nothing. Swapping only on a strict
    // less-than never moves equal DaysToGo past each other, so ties keep their list order.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (std::size_t j = 1; j < order.size(); ++j) {
            if (state.ProjectList[static_cast<std::size_t>(order[j])].DaysToGo <
                state.ProjectList[static_cast<std::size_t>(order[j - 1])].DaysToGo) {
                std::swap(order[j], order[j - 1]);
                exchanged = true;
            }
        }
    }
    return order;
}

TEST_F(DisplayOrderTest, SameOrderAsExchangePasses) {
    // Days in -5..5 over 300 projects give many ties, so the comparison checks that ties stay in
    // list order. The fixed seed keeps the data the same on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> days(-5, 5);
    for (int i = 0; i < 300; ++i)
        Add("p", i % 3 == 0 ? "Maths" : "History", days(random));
    std::vector<std::int32_t> all(300);
    for (std::int32_t i = 0; i < 300; ++i)
        all[static_cast<std::size_t>(i)] = i;
    BuildDisplayOrder(state, 299);
    EXPECT_EQ(Shown(), ExchangeSorted(state, all));
}

TEST_F(DisplayOrderTest, HundredThousandProjects) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> days(-400, 400);
    for (int i = 0; i < 100000; ++i)
        Add("p", "Maths", days(random));
    // Hiding History removes none of these projects, since all are Maths, so all 100000 are
    // expected back.
    state.SubjectList[1].Hidden = true;
    ASSERT_EQ(BuildDisplayOrder(state, 99999), 99999);
    // Each neighbouring pair must rise in DaysToGo, or on equal days rise in list index, which is
    // the order the exchange passes give.
    for (std::size_t i = 1; i < state.DisplayOrder.size(); ++i) {
        const auto& before = state.ProjectList[static_cast<std::size_t>(state.DisplayOrder[i - 1])];
        const auto& after = state.ProjectList[static_cast<std::size_t>(state.DisplayOrder[i])];
        ASSERT_TRUE(before.DaysToGo < after.DaysToGo ||
                    (before.DaysToGo == after.DaysToGo &&
                     state.DisplayOrder[i - 1] < state.DisplayOrder[i]));
    }
}

TEST_F(DisplayOrderTest, ComputeDaysToGoAgainstAReference) {
    Add("a", "Maths", 4);
    Add("b", "History", -2);
    Add("c", "Maths", 30, ProjectClass::Delivered);
    Add("d", "Maths", -40, ProjectClass::Delivered);
    // A reference one day before Today shifts every count up by one: due Today+4 gives 5, and due
    // Today-2 gives -1.
    std::int32_t reference = Today - 1;
    std::int32_t latest = -99;
    std::int32_t earliest = 99;
    ComputeDaysToGo(state, reference, latest, earliest, Today);
    EXPECT_EQ(reference, Today - 1);
    EXPECT_EQ(state.ProjectList[0].DaysToGo, 5);
    EXPECT_EQ(state.ProjectList[1].DaysToGo, -1);
    // Delivered projects still get DaysToGo, 31 and -39, but the bounds come only from the other
    // two.
    EXPECT_EQ(state.ProjectList[2].DaysToGo, 31);
    EXPECT_EQ(state.ProjectList[3].DaysToGo, -39);
    EXPECT_EQ(latest, 5); // Delivered projects do not count
    EXPECT_EQ(earliest, -1);
}

TEST_F(DisplayOrderTest, ReferenceZeroMeansTodayAndBoundsStartAtZero) {
    Add("a", "Maths", 3);
    Add("b", "Maths", 8);
    // A reference of zero is replaced by the day passed in. With both projects ahead, earliest
    // stays 0 rather than becoming 3.
    std::int32_t reference = 0;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, Today);
    EXPECT_EQ(reference, Today);
    EXPECT_EQ(latest, 8);
    EXPECT_EQ(earliest, 0);
}

TEST_F(DisplayOrderTest, RecurringProjectsAdvanceBeforeCounting) {
    Add("weekly", "Maths", -1);
    state.ProjectList[0].Recurrence = RecurrenceKind::Weekly;
    std::int32_t reference = 0;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, Today);
    // The weekly project due yesterday is moved on one week to Today+6 before DaysToGo is taken
    // from it.
    EXPECT_EQ(state.ProjectList[0].DueDate, Today + 6);
    EXPECT_EQ(state.ProjectList[0].DaysToGo, 6);
}

TEST_F(DisplayOrderTest, HiddenSubjectKeepsItsOldDaysToGo) {
    Add("a", "Maths", 3);
    Add("b", "History", 3);
    state.ProjectList[0].DaysToGo = 77;
    state.ProjectList[1].DaysToGo = 77;
    state.SubjectList[0].Hidden = true;
    std::int32_t reference = Today;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, Today);
    // The hidden Maths project keeps its old 77 and does not raise latest to 77; the History one
    // is recounted to 3.
    EXPECT_EQ(state.ProjectList[0].DaysToGo, 77);
    EXPECT_EQ(state.ProjectList[1].DaysToGo, 3);
    EXPECT_EQ(latest, 3);
}

TEST_F(DisplayOrderTest, FarDatesDoNotOverflow) {
    Add("a", "Maths", 0);
    state.ProjectList[0].DueDate = INT32_MIN;
    std::int32_t reference = Today;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, Today);
    // Due at INT32_MIN, the difference from Today would fall below the int32 range. The count
    // comes back as INT32_MIN and carries into earliest.
    EXPECT_EQ(state.ProjectList[0].DaysToGo, INT32_MIN);
    EXPECT_EQ(earliest, INT32_MIN);
}

TEST_F(DisplayOrderTest, ShortFormUsesTheCurrentDate) {
    Add("a", "Maths", 0);
    state.ProjectList[0].DueDate = TodayDayNumber() + 10;
    std::int32_t reference = 0;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    // Without the last argument, the day is read from the clock.
    ComputeDaysToGo(state, reference, latest, earliest);
    // The date may turn between the two readings.
    EXPECT_GE(reference, state.ProjectList[0].DueDate - 11);
    EXPECT_LE(reference, state.ProjectList[0].DueDate - 10);
    EXPECT_EQ(state.ProjectList[0].DaysToGo, state.ProjectList[0].DueDate - reference);
}

TEST_F(DisplayOrderTest, RefreshCountsFromTodayAndOrdersTheWholeList) {
    Add("later", "Maths", 0);
    Add("sooner", "History", 0);
    Add("done", "Maths", 0, ProjectClass::Delivered);
    state.ProjectList[0].DueDate = Today + 9;
    state.ProjectList[1].DueDate = Today - 2;
    // The returned last position is 1 because the Delivered project is left out. DaysToGo started
    // at 0 from Add and is recomputed from the due dates.
    EXPECT_EQ(RefreshDisplayOrder(state, Today), 1);
    EXPECT_EQ(state.ProjectList[0].DaysToGo, 9);
    EXPECT_EQ(state.ProjectList[1].DaysToGo, -2);
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{1, 0}));
}

} // namespace
} // namespace vm
