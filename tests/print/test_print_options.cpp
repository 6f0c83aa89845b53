/*
 * Tests the print options window, built directly over an AppState, a list of printer names and a
 * callback that records each PrintRequest it is sent. The fixture's three projects are due in
 * January, February and April 2008, which leaves March empty, and the page estimates turn on that
 * gap. Controls are looked up by object name. Display(0) shows the window, so visibility checks
 * come after it, while the page estimate is already set as soon as the window is built.
 */
#include "print/print_options_window.h"

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "tests/support/find_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vm {
namespace {

using test::FindControl;

// Only title, subject and due day are set, and the rest keep ProjectRecord's defaults.
ProjectRecord Due(std::int32_t day) {
    ProjectRecord project;
    project.Title = "Work";
    project.Subject = "Maths";
    project.DueDate = day;
    return project;
}

class PrintOptionsTest : public ::testing::Test {
protected:
    PrintOptionsTest() {
        state.SubjectList = {{"Maths", Rgb(0, 0, 200), false}};
        state.ProjectList = {Due(DayNumber(2008, 1, 10)), Due(DayNumber(2008, 2, 10)),
                             Due(DayNumber(2008, 4, 10))};
    }
    // Unless a test passes its own list, the PDF file is the only printer. The callback keeps
    // every request so that tests can count them.
    std::unique_ptr<PrintOptionsWindow> Open(std::vector<QString> printers = {
                                                 QStringLiteral("PDF file")}) {
        return std::make_unique<PrintOptionsWindow>(
            state, std::move(printers),
            [this](const PrintRequest& request) { requests.push_back(request); });
    }
    AppState state;
    std::vector<PrintRequest> requests;
};

TEST_F(PrintOptionsTest, ThePrinterLineFollowsHowManyPrintersThereAre) {
    struct Case {
        std::vector<QString> printers;
        QString info;
        bool listShown, printEnabled;
    };
    const Case cases[] = {
        {{},
         QStringLiteral("No printers were found, making it inherently difficult to print."),
         false,
         false},
        {{QStringLiteral("PDF file")}, QStringLiteral("Printing to PDF file."), false, true},
        {{QStringLiteral("Office"), QStringLiteral("Library"), QStringLiteral("PDF file")},
         QStringLiteral("Printing to "),
         true,
         true},
    };
    for (const auto& c : cases) {
        auto window = Open(c.printers);
        window->Display(0);
        EXPECT_EQ(FindControl<QLabel>(*window, QStringLiteral("InfoLbl"))->text(), c.info);
        auto* box = FindControl<QComboBox>(*window, QStringLiteral("PrinterBox"));
        EXPECT_EQ(box->isVisible(), c.listShown) << c.printers.size();
        EXPECT_EQ(FindControl<QPushButton>(*window, QStringLiteral("PrintBut"))->isEnabled(),
                  c.printEnabled);
        if (c.listShown) {
            ASSERT_EQ(box->count(), 3);
            EXPECT_EQ(box->itemText(0), QStringLiteral("Office"));
            EXPECT_EQ(box->itemText(2), QStringLiteral("PDF file"));
            EXPECT_EQ(box->currentIndex(), 0);
        }
    }
}

TEST_F(PrintOptionsTest, TheEstimateFollowsMonthsPerPageAndEmptyMonths) {
    state.Settings.MonthsPerPage = MonthsPerPageChoice::Two;
    auto window = Open();
    auto* pages = FindControl<QLabel>(*window, QStringLiteral("lblPages"));
    auto* perPage = FindControl<QComboBox>(*window, QStringLiteral("cmbMonthsPage"));
    auto* empties = FindControl<QCheckBox>(*window, QStringLiteral("chkIncludeEmpties"));
    // Index 1 is two months a page. The estimate is months over months-a-page, rounded up:
    // January, February and April make 3 months, which gives 2 pages.
    EXPECT_EQ(perPage->currentIndex(), 1);
    EXPECT_EQ(pages->text(), QStringLiteral("2 pages will be required"));
    // Counting empty months adds March: 4 months still fit 2 pages at two a page.
    empties->click();
    EXPECT_EQ(pages->text(), QStringLiteral("2 pages will be required"));
    perPage->setCurrentIndex(0);
    // 4 months at one a page give 4 pages, and the choice is written back to the settings at once.
    EXPECT_EQ(pages->text(), QStringLiteral("4 pages will be required"));
    EXPECT_EQ(state.Settings.MonthsPerPage, MonthsPerPageChoice::One) << "the choice is remembered";
    empties->click();
    // With empty months off again, 3 months at one a page give 3 pages.
    EXPECT_EQ(pages->text(), QStringLiteral("3 pages will be required"));
    perPage->setCurrentIndex(2);
    // Index 2 is four a page: 3 months fit one page, and the count is written as a word.
    EXPECT_EQ(pages->text(), QStringLiteral("One page will be required"));
    EXPECT_EQ(state.Settings.MonthsPerPage, MonthsPerPageChoice::Four);

    state.ProjectList.clear();
    auto empty = Open();
    // With no projects no month is printed, so the estimate is 0 even at four a page.
    EXPECT_EQ(FindControl<QLabel>(*empty, QStringLiteral("lblPages"))->text(),
              QStringLiteral("0 pages will be required"));
}

TEST_F(PrintOptionsTest, OpensOnTheListWithTheSuggestedDarkness) {
    state.SubjectList.push_back({"Art", Rgb(200, 200, 200), false}); // 600: Darkish
    auto window = Open();
    window->Display(0);
    EXPECT_EQ(window->SelectedCategory(), 0);
    EXPECT_TRUE(FindControl<QFrame>(*window, QStringLiteral("Panel0"))->isVisible());
    EXPECT_FALSE(FindControl<QFrame>(*window, QStringLiteral("Panel1"))->isVisible());
    // With the light grey subject added, the window opens with ColOpt1 checked, in step with the
    // Darkish request below.
    EXPECT_TRUE(FindControl<QRadioButton>(*window, QStringLiteral("ColOpt1"))->isChecked());
    EXPECT_FALSE(FindControl<QRadioButton>(*window, QStringLiteral("ColOpt0"))->isChecked());
    const PrintRequest request = window->CurrentRequest();
    // A list is the default request, with colours, days to go and weighting on and notes off.
    EXPECT_EQ(request.PrintoutKind, PrintRequest::Kind::List);
    EXPECT_TRUE(request.List.UseColours);
    EXPECT_FALSE(request.List.IncludeNotes);
    EXPECT_TRUE(request.List.IncludeDaysToGo);
    EXPECT_TRUE(request.List.IncludeWeighting);
    EXPECT_EQ(request.List.Darkness, Darkness::Darkish);
}

TEST_F(PrintOptionsTest, AClickOnATileSelectsItsPanelAndJoinsIt) {
    auto window = Open();
    window->Display(0);
    auto* list = FindControl<QFrame>(*window, QStringLiteral("Category0"));
    auto* calendar = FindControl<QFrame>(*window, QStringLiteral("Category1"));
    // The click lands inside the tile, and selecting it swaps which panel is visible.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(window->SelectedCategory(), 1);
    EXPECT_TRUE(FindControl<QFrame>(*window, QStringLiteral("Panel1"))->isVisible());
    EXPECT_FALSE(FindControl<QFrame>(*window, QStringLiteral("Panel0"))->isVisible());
    EXPECT_EQ(calendar->width(), 108); // 1620 twips reach over the column's edge
    EXPECT_EQ(list->width(), 107);
    // The selected tile is told apart by its background colour.
    EXPECT_NE(calendar->palette().color(QPalette::Window), list->palette().color(QPalette::Window));
    EXPECT_EQ(window->CurrentRequest().PrintoutKind, PrintRequest::Kind::Calendar);
}

TEST_F(PrintOptionsTest, SubjectColoursSwitchTheDarknessChoicesOnAndOff) {
    auto window = Open();
    window->Display(0);
    auto* colours = FindControl<QCheckBox>(*window, QStringLiteral("ColChk"));
    // Colours start on, so this first click turns them off and disables every darkness choice.
    colours->click();
    for (const char* name : {"ColOpt0", "ColOpt1", "ColOpt2"})
        EXPECT_FALSE(FindControl<QRadioButton>(*window, QString::fromLatin1(name))->isEnabled());
    EXPECT_FALSE(window->CurrentRequest().List.UseColours);
    colours->click();
    EXPECT_TRUE(FindControl<QRadioButton>(*window, QStringLiteral("ColOpt2"))->isEnabled());
}

TEST_F(PrintOptionsTest, PrintSendsTheChosenPrinterAndOptionsAndCloses) {
    state.Settings.MonthsPerPage = MonthsPerPageChoice::Four;
    auto window = Open({QStringLiteral("Office"), QStringLiteral("PDF file")});
    window->Display(0);
    // Index 1 picks "PDF file", the second name given.
    FindControl<QComboBox>(*window, QStringLiteral("PrinterBox"))->setCurrentIndex(1);
    // SelectCategory(1) does in code what a click on the second tile does, and gives a Calendar
    // request.
    window->SelectCategory(1);
    FindControl<QCheckBox>(*window, QStringLiteral("chkIncludeEmpties"))->click();
    FindControl<QPushButton>(*window, QStringLiteral("PrintBut"))->click();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].Printer, QStringLiteral("PDF file"));
    EXPECT_EQ(requests[0].PrintoutKind, PrintRequest::Kind::Calendar);
    // The Four choice arrives in the request as the number 4.
    EXPECT_EQ(requests[0].MonthsOnEachPage, 4);
    EXPECT_TRUE(requests[0].IncludeEmpties);
    // Printing sends exactly one request and then hides the window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PrintOptionsTest, CancelClosesWithoutPrinting) {
    auto window = Open();
    window->Display(0);
    FindControl<QPushButton>(*window, QStringLiteral("CancelBut"))->click();
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace vm
