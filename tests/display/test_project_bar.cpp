/*
 * Tests ProjectBar, the widget that shows one project in the column. A bar paints its title, time
 * left, weighting and subject watermark itself, and it also runs flash and self-check timers and
 * answers clicks and tip requests. MakeBar builds a bar for project 0 and registers it in the
 * display's bar list. The tests then read its texts, its named painted captions, pixels of its
 * grabbed image, its named child timers, and its replies to mouse and help events sent to it.
 * Timer slots such as FlashWaitTimerTicked are called directly rather than waited for. Settings in
 * State() that change a bar are set before MakeBar, so the bar's Display call sees them.
 */
#include "display/project_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>
#include <cstdlib>
#include <optional>

#include "column_fixture.h"
#include "core/list/class_mark_colour.h"
#include "core/store/records.h"
#include "display/list_panel.h"
#include "platform/colour_conversion.h"
#include "tests/support/record_printers.h"

namespace vm::test {
namespace {

// Fixture helpers: every bar is made for project 0 from the same Essay content, and the image and
// caption helpers let tests check what was actually painted.
class ProjectBarTest : public ColumnTest {
protected:
    // What MakeBar's bars show, with their tips.
    static BarContent Essay(std::int32_t daysToGo, ProjectClass classValue, Colour colour,
                            std::int32_t weighting) {
        // Only the days, class, colour and weighting vary; the title, subject and both tips are
        // fixed texts that the tests compare against, and clicks are allowed unless MakeBar says
        // otherwise.
        return {.Title = QStringLiteral("Essay"),
                .DaysToGo = daysToGo,
                .Colour = colour,
                .DueTip = QStringLiteral("due tip"),
                .Subject = QStringLiteral("Maths"),
                .Weighting = weighting,
                .Class = classValue,
                .InColumn = true,
                .AllowClick = true,
                .NotesTip = QStringLiteral("notes tip")};
    }

    // A bar for project 0, registered as its bar.
    ProjectBar* MakeBar(std::int32_t daysToGo, ProjectClass classValue, Colour colour,
                        std::int32_t weighting = WeightingBlank, bool allowClick = true) {
        // Projects are added only when the list is empty, so several MakeBar calls in one test
        // share project 0 and the list keeps its size.
        if (State().ProjectList.empty())
            AddProjects(1);
        // The stored project gets the same class the bar shows, so the bar's self-check, which
        // closes a bar whose project is Delivered, leaves this bar alone.
        State().ProjectList[0].Class = classValue;
        // The bar is created against the display; DisplayFillsTheTextsAndTips checks that its
        // parent ends up being the display's panel.
        auto* bar = new ProjectBar(Display());
        bar->SetProjectIndex(0);
        BarContent content = Essay(daysToGo, classValue, colour, weighting);
        content.AllowClick = allowClick;
        bar->Display(content);
        // The list is refilled with nulls at the project count, so a bar made earlier in the same
        // test is no longer registered. It stays alive as a child of the panel, and only the
        // newest bar counts as project 0's bar.
        Display().Bars().assign(State().ProjectList.size(), nullptr);
        Display().Bars()[0] = bar;
        // The column sizes its panel to its rows; here the panel holds this one bar.
        Display().Panel().SetHeightTwips(BarHeight);
        // The bar is owned by its Qt parent, so tests never delete it.
        return bar;
    }

    // The text the open tip shows, as the user reads it.
    static QString ShownTip() {
        // A tip the bar escaped into HTML comes back here as the characters it escaped, and markup
        // that was rendered loses its tags, so tests compare against what the user sees, not the
        // raw string.
        const QString tip = QToolTip::text();
        if (!Qt::mightBeRichText(tip))
            return tip;
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    }

    // Looks a timer up by object name; a missing name yields null, so the tests depend on the bar
    // naming its timers "Flash", "FlashWait" and "ProjMonitor".
    static QTimer* Timer(ProjectBar* bar, const char* name) {
        return bar->findChild<QTimer*>(QString::fromLatin1(name));
    }
    // Captions() lists the regions the bar paints. A name that is not found records a non-fatal
    // failure and returns a default caption, so the test carries on and reports its other checks.
    static PaintedCaption Caption(const ProjectBar& bar, const char* name) {
        for (const PaintedCaption& caption : bar.Captions()) {
            if (caption.Name == QLatin1String(name))
                return caption;
        }
        ADD_FAILURE() << "no caption " << name;
        return {};
    }
    // Whether some pixel of the area has that colour, give or take the shading of a text's
    // edges (thin strokes may have no pixel quite fully inked).
    static bool HasPixel(const QImage& image, const QRect& area, const QColor& colour,
                         int tolerance = 0) {
        // QRect's right and bottom are inclusive, hence <=. The tolerance applies to each channel
        // separately: black with 40 also accepts (40, 40, 40).
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                    std::abs(pixel.green() - colour.green()) <= tolerance &&
                    std::abs(pixel.blue() - colour.blue()) <= tolerance)
                    return true;
            }
        return false;
    }
    // The rightmost column of the area with a pixel other than the background; -1 for none.
    static int RightmostInk(const QImage& image, const QRect& area, const QColor& background) {
        // Columns are scanned from the right and any pixel not exactly the background counts, so
        // faint anti-aliased edges count as ink too.
        for (int x = area.right(); x >= area.left(); --x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixelColor(x, y) != background)
                    return x;
        return -1;
    }
    static void Send(QWidget* widget, QEvent::Type type, QPoint at) {
        // A press and a release both name the left button; only the press has it held in the
        // buttons state, since nothing is held after a release. Moves name no button at all.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // sendEvent delivers at once, so the bar has reacted before Send returns.
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

// Checks that one Display call fills every text and tip from the content, sizes the bar and
// parents it to the panel.
TEST_F(ProjectBarTest, DisplayFillsTheTextsAndTips) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 35);
    EXPECT_EQ(bar->TitleText(), QStringLiteral("Essay"));
    EXPECT_EQ(bar->DaysText(), QStringLiteral("3 Days"));
    EXPECT_EQ(bar->DueTip(), QStringLiteral("due tip"));
    EXPECT_EQ(bar->NotesTip(), QStringLiteral("notes tip"));
    EXPECT_EQ(bar->WatermarkText(), QStringLiteral("Maths"));
    EXPECT_EQ(bar->parentWidget(), &Display().Panel());
    // A bar is 276 by 27 pixels; the days sample point (200, 20) used in later tests lies inside
    // it.
    EXPECT_EQ(bar->size(), QSize(276, 27));
    EXPECT_EQ(bar->CurrentColour(), ToQColor(Yellow));
    // Drawn by the bar itself: nothing to lay out or repaint but the bar.
    EXPECT_TRUE(bar->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(ProjectBarTest, RegionsKeepTheirPlacesAndFonts) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 35);
    struct Case {
        const char* Name;
        QRect Box;
        double Points;
    };
    // The boxes overlap on purpose: the title's box runs to x = 190, past the weighting's left
    // edge at 176, and the time's box starts at 204, inside the weighting's box. The title is kept
    // apart by shortening it, as LongTextsStayInTheirOwnBoxes checks. The watermark uses a much
    // larger font across the whole bar height.
    const std::vector<Case> cases = {{"PName", {6, 4, 185, 21}, 9.75},
                                     {"Weight", {176, 4, 33, 21}, 9.75},
                                     {"PDays", {204, 4, 65, 21}, 9.75},
                                     {"Background", {4, 0, 176, 27}, 18.0}};
    ASSERT_EQ(bar->Captions().size(), cases.size());
    for (const Case& c : cases) {
        const PaintedCaption caption = Caption(*bar, c.Name);
        EXPECT_EQ(caption.Box, c.Box) << c.Name;
        EXPECT_EQ(caption.Font.pointSizeF(), c.Points) << c.Name;
    }
    // These rectangles are static and do not depend on any bar's content.
    EXPECT_EQ(ProjectBar::TitleRect(), QRect(6, 4, 185, 21));
    EXPECT_EQ(ProjectBar::ClassMarkRect(), QRect(1, 0, 4, 29));
    EXPECT_EQ(ProjectBar::LeftBorderRect(), QRect(0, 0, 1, 28));
    EXPECT_EQ(ProjectBar::RightBorderRect(), QRect(275, 0, 1, 33));
}

TEST_F(ProjectBarTest, WeightingTexts) {
    // -1 shows "?" and -2 shows a single blank, the same text a WeightingBlank bar shows in
    // DisplayAgainShowsOnlyTheNewProject.
    const std::vector<std::pair<std::int32_t, QString>> cases = {
        {-1, QStringLiteral("?")}, {-2, QStringLiteral(" ")}, {35, QStringLiteral("35%")}};
    // Each case makes a fresh bar, so no case inherits texts from the one before.
    for (const auto& [weighting, text] : cases)
        EXPECT_EQ(MakeBar(30, ProjectClass::Normal, Yellow, weighting)->WeightingText(), text);
}

TEST_F(ProjectBarTest, WhiteTextsOnNavyAndBlackOnYellow) {
    // Each watermark colour is a tint close to its bar colour, so the subject reads as a faint
    // background.
    const std::vector<std::tuple<Colour, QColor, QColor>> cases = {
        {Navy, Qt::white, ToQColor(Rgb(25, 25, 153))},
        {Yellow, Qt::black, ToQColor(Rgb(225, 225, 0))}};
    for (const auto& [colour, text, watermark] : cases) {
        ProjectBar* bar = MakeBar(30, ProjectClass::Normal, colour, 35);
        EXPECT_EQ(bar->TextColour(), text);
        EXPECT_EQ(bar->WatermarkTextColour(), watermark);
        const QImage image = Grab(*bar);
        // (200, 20) lies below the time's text, so it samples the bare bar colour.
        EXPECT_EQ(image.pixelColor(200, 20), ToQColor(colour));
        // Each text is inked in its colour inside its own box: "Essay" at the left, "Maths"
        // right-aligned before the weighting.
        EXPECT_TRUE(HasPixel(image, QRect(6, 4, 60, 21), text, 40));
        EXPECT_TRUE(HasPixel(image, ProjectBar::WeightingRect(), text, 40));
        EXPECT_TRUE(HasPixel(image, ProjectBar::DaysRect(), text, 40));
        EXPECT_TRUE(HasPixel(image, QRect(100, 0, 75, 27), watermark, 4));
    }
}

// The mark's colour fills its strip from top to bottom; a normal project shows the bar's
// colour there. The left border is always black.
TEST_F(ProjectBarTest, ClassMarkIsFilledExceptForNormal) {
    // Normal has no mark, so it has no colour to expect; the strip then shows the bar's own
    // colour.
    const std::vector<std::pair<ProjectClass, std::optional<QColor>>> cases = {
        {ProjectClass::Urgent, ToQColor(Rgb(255, 50, 50))},
        {ProjectClass::Important, ToQColor(Rgb(255, 200, 0))},
        {ProjectClass::Complete, ToQColor(Rgb(50, 220, 50))},
        {ProjectClass::Normal, std::nullopt}};
    for (const auto& [classValue, mark] : cases) {
        ProjectBar* bar = MakeBar(30, classValue, Yellow);
        EXPECT_EQ(bar->ClassMark(), mark) << testing::PrintToString(classValue);
        const QImage image = Grab(*bar);
        const QColor expected = mark.value_or(ToQColor(Yellow));
        // These points cover the strip's columns 1 to 4, from its top row to row 26, the last row
        // of the bar.
        for (const QPoint at : {QPoint(1, 0), QPoint(2, 10), QPoint(4, 26)})
            EXPECT_EQ(image.pixelColor(at), expected)
                << testing::PrintToString(classValue) << " at " << at.x() << "," << at.y();
        // Edged on the bar's side in the text's colour (black on yellow).
        EXPECT_EQ(image.pixelColor(5, 10), mark ? QColor(Qt::black) : ToQColor(Yellow))
            << testing::PrintToString(classValue);
        EXPECT_EQ(image.pixelColor(6, 10), ToQColor(Yellow)) << testing::PrintToString(classValue);
        EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black)) << testing::PrintToString(classValue);
    }
}

// A mark on a bar of its own colour still shows: its edge stands out from the bar, light
// against a dark bar and dark against a light one.
TEST_F(ProjectBarTest, ClassMarkShowsOnABarOfItsOwnColour) {
    // Brightness is the plain average of the channels, so a gap of 100 means the edge is clearly
    // lighter or darker than the bar.
    const auto brightness = [](const QColor& c) {
        return (c.red() + c.green() + c.blue()) / 3;
    };
    for (const ProjectClass classValue :
         {ProjectClass::Important, ProjectClass::Urgent, ProjectClass::Complete}) {
        // Every class listed here has a mark colour, so dereferencing it is valid. The bar is then
        // given that same colour, so only the mark's edge can tell the mark apart.
        const Colour markColour = *ClassMarkColour(State(), classValue);
        ProjectBar* bar = MakeBar(30, classValue, markColour);
        const QImage image = Grab(*bar);
        const QColor barColour = ToQColor(markColour);
        for (const int y : {1, 14, 27}) {
            // The outline's column is read at the top, middle and bottom of the strip.
            const QColor edge = image.pixelColor(ProjectBar::ClassMarkOutlineRect().x(), y);
            EXPECT_GE(std::abs(brightness(edge) - brightness(barColour)), 100)
                << testing::PrintToString(classValue) << " at " << y;
        }
    }
}

// A complete project's title is struck through and faded: it differs at a glance from the
// same title of a project still to do.
TEST_F(ProjectBarTest, ACompleteProjectsTitleIsStruckThroughAndFaded) {
    // Important and Complete bars share the same colour and title, so any difference in the
    // title's pixels comes from the completed styling alone.
    ProjectBar* normal = MakeBar(30, ProjectClass::Important, Yellow);
    EXPECT_FALSE(normal->TitleFont().strikeOut());
    EXPECT_EQ(normal->TitleColour(), normal->TextColour());
    // The strip from x = 8 holds the start of "Essay" in both bars.
    const QImage todo = Grab(*normal).copy(QRect(8, 4, 60, 21));
    ProjectBar* complete = MakeBar(30, ProjectClass::Complete, Yellow);
    EXPECT_TRUE(complete->TitleFont().strikeOut());
    EXPECT_NE(complete->TitleColour(), complete->TextColour());
    const QImage done = Grab(*complete).copy(QRect(8, 4, 60, 21));
    EXPECT_NE(todo, done);
    // The other texts keep their colour.
    EXPECT_TRUE(HasPixel(Grab(*complete), ProjectBar::DaysRect(), QColor(Qt::black), 40));
    // The painted caption carries the same struck-out font, so the styling reaches the screen and
    // not just the accessor.
    EXPECT_EQ(Caption(*complete, "PName").Font.strikeOut(), true);
}

// An overdue project says how late it is, in full even where the text is wider than the
// time's box: the weighting moves over to make room.
TEST_F(ProjectBarTest, AnOverdueProjectSaysHowLateItIs) {
    for (const auto& [days, text] :
         std::vector<std::pair<std::int32_t, QString>>{{-1, QStringLiteral("1 day late")},
                                                       {-3, QStringLiteral("3 days late")},
                                                       {-123, QStringLiteral("123 days late")}}) {
        // The time format is set before each bar is made, so the bar writes "day(s) late" instead
        // of another format.
        State().Settings.TimeFormat = TimeFormat::Days;
        ProjectBar* bar = MakeBar(days, ProjectClass::Normal, Yellow, 35);
        EXPECT_EQ(bar->DaysText(), text);
        const PaintedCaption daysCaption = Caption(*bar, "PDays");
        const PaintedCaption weight = Caption(*bar, "Weight");
        // The width the late text needs is measured in the caption's own font. For "123 days late"
        // the box must be at least that wide, still ending at DaysRect's right edge, so it grows
        // to the left.
        const int needed = QFontMetrics(daysCaption.Font).horizontalAdvance(text);
        EXPECT_GE(daysCaption.Box.width(), needed) << text.toStdString();
        EXPECT_EQ(daysCaption.Box.right(), ProjectBar::DaysRect().right()) << text.toStdString();
        // The weighting's text ends before the time's text begins.
        EXPECT_LT(weight.Box.right(), daysCaption.Box.right() - needed) << text.toStdString();
    }
}

TEST_F(ProjectBarTest, RightBorderIsBlackOnlyWhileVisible) {
    // Each pass makes a fresh bar, and the border is set both on and off, so no pass relies on the
    // default state.
    for (const bool visible : {true, false, true}) {
        ProjectBar* bar = MakeBar(30, ProjectClass::Normal, Navy);
        bar->SetRightBorderVisible(visible);
        EXPECT_EQ(bar->RightBorderVisible(), visible);
        const QImage image = Grab(*bar);
        const QColor edge = visible ? QColor(Qt::black) : ToQColor(Navy);
        for (const int y : {0, 13, 26})
            EXPECT_EQ(image.pixelColor(275, y), edge) << visible << " at " << y;
        // Only column 275 is the border; the column next to it keeps the bar colour.
        EXPECT_EQ(image.pixelColor(274, 13), ToQColor(Navy)) << visible;
    }
}

// A bar of the column is taken over by another project while it scrolls: everything it
// showed for the first one goes.
TEST_F(ProjectBarTest, DisplayAgainShowsOnlyTheNewProject) {
    // With flashing on, an urgent project due today flashes after a one-tick pause: two wait ticks
    // start the fade, and ten flash ticks leave the bar part way to the alert colour.
    State().Settings.FlashProjects = 1;
    State().Settings.TimeFormat = TimeFormat::Days;
    ProjectBar* bar = MakeBar(0, ProjectClass::Urgent, Navy, 35); // flashes, pause 1
    bar->SetRightBorderVisible(false);
    bar->FlashWaitTimerTicked();
    bar->FlashWaitTimerTicked();
    for (int tick = 0; tick < 10; ++tick)
        bar->FlashTimerTicked();
    ASSERT_NE(bar->CurrentColour(), ToQColor(Navy));

    // The new content leaves out NotesTip, so it is empty, and it forbids clicks; nothing of the
    // old project should survive.
    bar->Display({.Title = QStringLiteral("Poster"),
                  .DaysToGo = 30,
                  .Colour = Yellow,
                  .DueTip = QStringLiteral("later"),
                  .Subject = QStringLiteral("Art"),
                  .Weighting = WeightingBlank,
                  .Class = ProjectClass::Normal,
                  .InColumn = true,
                  .AllowClick = false});
    EXPECT_EQ(bar->TitleText(), QStringLiteral("Poster"));
    EXPECT_EQ(bar->WatermarkText(), QStringLiteral("Art"));
    EXPECT_EQ(bar->WeightingText(), QStringLiteral(" "));
    EXPECT_EQ(bar->DaysText(), QStringLiteral("30 Days"));
    EXPECT_EQ(bar->DueTip(), QStringLiteral("later"));
    EXPECT_EQ(bar->NotesTip(), QString());
    EXPECT_EQ(bar->TextColour(), QColor(Qt::black));
    EXPECT_EQ(bar->ClassMark(), std::nullopt);
    EXPECT_EQ(bar->CurrentColour(), ToQColor(Yellow));
    EXPECT_FALSE(bar->AllowsClick());
    // Both flash timers stop, so a flash started for the old project cannot keep recolouring the
    // new one.
    EXPECT_FALSE(Timer(bar, "Flash")->isActive());
    EXPECT_FALSE(Timer(bar, "FlashWait")->isActive());
    // Not the panel's business: the border stays as the column set it.
    EXPECT_FALSE(bar->RightBorderVisible());

    const QImage image = Grab(*bar);
    EXPECT_EQ(image.pixelColor(2, 10), ToQColor(Yellow));
    EXPECT_EQ(image.pixelColor(200, 20), ToQColor(Yellow));
    // The weighting rectangle is cut 5 pixels short on the right because the time's box starts at
    // 204, inside it. The tolerance of 100 finds even faint traces of the old white text.
    EXPECT_FALSE(HasPixel(image, ProjectBar::WeightingRect().adjusted(0, 0, -5, 0),
                          QColor(Qt::white), 100)); // "35%" is gone
}

TEST_F(ProjectBarTest, FlashTimersFollowTheExamples) {
    struct Case {
        const char* Name;
        std::int32_t Days;
        ProjectClass Class;
        std::uint8_t FlashProjects;
        bool Flashes;
        int Pause, WaitMs;
    };
    // Pause is how many wait ticks pass before a fade begins (pause 1 starts on the second tick,
    // as OneFlash... shows), and WaitMs is the wait timer's interval. A completed project far from
    // due, or a flash setting of 0, starts no wait timer at all.
    const std::vector<Case> cases = {
        {"Normal due in 3 days", 3, ProjectClass::Normal, 1, true, 11, 1000},
        {"Urgent due today", 0, ProjectClass::Urgent, 1, true, 1, 1000},
        {"Complete due in 5 days", 5, ProjectClass::Complete, 1, true, 0, 10000},
        {"Complete due in 20 days", 20, ProjectClass::Complete, 1, false, 0, 0},
        {"FlashProjects 0", 0, ProjectClass::Urgent, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        State().Settings.FlashProjects = c.FlashProjects;
        ProjectBar* bar = MakeBar(c.Days, c.Class, Navy);
        // Right after Display only the wait timer may run; a fade starts later from its ticks. The
        // self-check timer runs in every case.
        EXPECT_FALSE(Timer(bar, "Flash")->isActive()) << c.Name;
        EXPECT_EQ(Timer(bar, "FlashWait")->isActive(), c.Flashes) << c.Name;
        EXPECT_TRUE(Timer(bar, "ProjMonitor")->isActive()) << c.Name;
        if (c.Flashes) {
            EXPECT_EQ(bar->FlashPause(), c.Pause) << c.Name;
            EXPECT_EQ(Timer(bar, "FlashWait")->interval(), c.WaitMs) << c.Name;
        }
    }
}

TEST_F(ProjectBarTest, OneFlashFadesToTheAlertColourAndBackIn41Ticks) {
    ProjectBar* bar =
        MakeBar(0, ProjectClass::Urgent, Navy); // pause 1: the second tick starts the fade
    QTimer* flash = Timer(bar, "Flash");
    QTimer* wait = Timer(bar, "FlashWait");
    bar->FlashWaitTimerTicked();
    EXPECT_FALSE(flash->isActive());
    bar->FlashWaitTimerTicked();
    ASSERT_TRUE(flash->isActive());
    // While a fade runs, the wait timer is stopped, so the two timers never run together.
    EXPECT_FALSE(wait->isActive());

    const Settings& s = State().Settings;
    const QColor alert(s.AlertRed, s.AlertGreen, s.AlertBlue);
    // The ASSERT inside the loop stops the test at once if the fade ends before tick 41.
    for (int tick = 1; tick <= 41; ++tick) {
        ASSERT_TRUE(flash->isActive()) << tick;
        bar->FlashTimerTicked();
        // Tick 21 is the middle of the 41 ticks and reaches the full alert colour taken from the
        // settings; ticks 1 and 41 show the bar's own colour.
        if (tick == 21) {
            EXPECT_EQ(bar->CurrentColour(), alert);
        }
        if (tick == 1 || tick == 41) {
            EXPECT_EQ(bar->CurrentColour(), ToQColor(Navy)) << tick;
        }
    }
    // When the fade ends, control returns to the wait timer for the next flash.
    EXPECT_FALSE(flash->isActive());
    EXPECT_TRUE(wait->isActive());
    EXPECT_EQ(Grab(*bar).pixelColor(200, 20), ToQColor(Navy));
}

TEST_F(ProjectBarTest, SelfCheckClosesABarThatIsNoLongerItsProjects) {
    // These are the ways a bar loses its project: another bar is registered at its index, its
    // project is delivered, or the list shrinks so its index is past the end.
    enum class Change { None, OtherBar, Delivered, ListShrunk };
    for (const Change change :
         {Change::None, Change::OtherBar, Change::Delivered, Change::ListShrunk}) {
        // The list is rebuilt with two projects each pass, so MakeBar adds none and sizes the bar
        // list to two.
        State().ProjectList.clear();
        AddProjects(2);
        // QPointer becomes null once the bar is deleted, which is how closing is observed.
        QPointer<ProjectBar> bar = MakeBar(30, ProjectClass::Normal, Yellow);
        bar->SetProjectIndex(1);
        Display().Bars()[0] = nullptr;
        // The bar stands for project 1 and is the bar registered at that index, so with no change
        // the self-check finds everything in order.
        Display().Bars()[1] = bar.data();
        ProjectBar* other = nullptr;
        switch (change) {
        case Change::None:
            break;
        case Change::OtherBar:
            other = new ProjectBar(Display());
            Display().Bars()[1] = other;
            break;
        case Change::Delivered:
            State().ProjectList[1].Class = ProjectClass::Delivered;
            break;
        case Change::ListShrunk:
            State().ProjectList.resize(1);
            break;
        }
        bar->MonitorTimerTicked();
        // FlushDeletes runs before the check, so a bar closed through a deferred deletion counts
        // as gone.
        FlushDeletes();
        EXPECT_EQ(bar.isNull(), change != Change::None) << static_cast<int>(change);
        // The replacement bar is deleted here so it does not stay registered into the next pass.
        delete other;
    }
}

TEST_F(ProjectBarTest, SelfCheckSlowsDownAndStopsAfterTenChecks) {
    ProjectBar* bar = MakeBar(30, ProjectClass::Normal, Yellow);
    QTimer* monitor = Timer(bar, "ProjMonitor");
    // The first check comes after 5 seconds, the later ones every 10 seconds.
    EXPECT_EQ(monitor->interval(), 5000);
    bar->MonitorTimerTicked();
    EXPECT_EQ(monitor->interval(), 10000);
    for (int check = 2; check <= 9; ++check)
        bar->MonitorTimerTicked();
    // After nine checks the timer still runs; the tenth stops it, and the bar stays shown.
    EXPECT_TRUE(monitor->isActive());
    bar->MonitorTimerTicked();
    EXPECT_FALSE(monitor->isActive());
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(ProjectBarTest, ClickOnTheNameOrBarOpensTheProjectWhenAllowed) {
    std::vector<std::int32_t> opened;
    // Records the project index each time the bar asks for the project to be opened.
    Display().PrepareShowProjProp = [&](std::int32_t index) {
        opened.push_back(index);
    };
    ProjectBar* bar = MakeBar(30, ProjectClass::Normal, Yellow);
    bar->SetProjectIndex(0);

    struct Case {
        const char* Name;
        QPoint At;
        BarRegion Region;
        bool Opens;
    };
    // Regions overlap as the captions do: x = 185 is still the title, although it is inside the
    // weighting's box; x = 195 is the weighting; x = 206 is already the time left. Only the title
    // and the bare bar open the project.
    const std::vector<Case> cases = {
        {"title", {11, 9}, BarRegion::Title, true},
        {"watermark above the title", {60, 2}, BarRegion::Bar, true},
        {"class mark", {2, 15}, BarRegion::Bar, true},
        {"below the texts", {230, 26}, BarRegion::Bar, true},
        {"title over the weighting", {185, 10}, BarRegion::Title, true},
        {"weighting", {195, 10}, BarRegion::Weighting, false},
        {"time left over the weighting", {206, 10}, BarRegion::TimeLeft, false},
        {"time left", {230, 10}, BarRegion::TimeLeft, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectBar::RegionAt(c.At), c.Region) << c.Name;
        opened.clear();
        Send(bar, QEvent::MouseButtonPress, c.At);
        Send(bar, QEvent::MouseButtonRelease, c.At);
        EXPECT_EQ(opened, c.Opens ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{})
            << c.Name;
    }

    // Released outside the bar: no click.
    opened.clear();
    // The press is inside the bar but the release is below its 27-pixel height, so no click
    // happens.
    Send(bar, QEvent::MouseButtonPress, {60, 2});
    Send(bar, QEvent::MouseButtonRelease, {60, 40});
    EXPECT_TRUE(opened.empty());

    // This bar forbids clicks; it is now project 0's registered bar.
    ProjectBar* locked = MakeBar(30, ProjectClass::Normal, Yellow, WeightingBlank, false);
    Send(locked, QEvent::MouseButtonPress, {60, 2});
    Send(locked, QEvent::MouseButtonRelease, {60, 2});
    EXPECT_TRUE(opened.empty());
}

TEST_F(ProjectBarTest, MouseOverABarBringsAHiddenColumnBack) {
    // With sliding on and a built column, 100 slide-in ticks carry the panel to its hidden
    // position, which the ASSERT confirms before the mouse arrives.
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    ListPanel& panel = Display().Panel();
    for (int i = 0; i < 100; ++i)
        panel.SlideInTimerTicked();
    ASSERT_EQ(panel.LeftTwips(), W - 15);
    // A plain move over the title, with no button held, is enough to start the panel sliding back
    // out.
    Send(LiveBars().front(), QEvent::MouseMove, ProjectBar::TitleRect().center());
    EXPECT_TRUE(panel.findChild<QTimer*>(QStringLiteral("SlideOutTimer"))->isActive());
}

// A long title ends in an ellipsis before the weighting; the subject's watermark stays
// inside its bar.
TEST_F(ProjectBarTest, LongTextsStayInTheirOwnBoxes) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 15);
    const QString title = QStringLiteral("Lab report: enzyme kinetics and the Michaelis constant");
    // Fields left out of the content take their defaults, so this bar has no tips.
    bar->Display({.Title = title,
                  .DaysToGo = 3,
                  .Colour = Yellow,
                  .Subject = QStringLiteral("Biology and Biochemistry of Plants"),
                  .Weighting = 15,
                  .Class = ProjectClass::Normal,
                  .AllowClick = true});
    const PaintedCaption name = Caption(*bar, "PName");
    const PaintedCaption weight = Caption(*bar, "Weight");
    const PaintedCaption watermark = Caption(*bar, "Background");
    EXPECT_EQ(name.Text, bar->TitleText());
    EXPECT_EQ(watermark.Text, bar->WatermarkText());
    // The title is cut short with the ellipsis character, and the part kept is a prefix of the
    // full title.
    EXPECT_TRUE(name.Text.endsWith(QChar(0x2026))) << name.Text.toStdString();
    EXPECT_TRUE(title.startsWith(name.Text.chopped(1)));
    // The title starts at its box's left edge; the weighting is right-aligned, so its text starts
    // at its box's right edge plus one, less its advance.
    const int nameRight = name.Box.x() + QFontMetrics(name.Font).horizontalAdvance(name.Text);
    const int weightLeft =
        weight.Box.right() + 1 - QFontMetrics(weight.Font).horizontalAdvance(weight.Text);
    EXPECT_LT(nameRight, weightLeft);

    // The watermark is shortened too, so it fits both the height and the width of a box inside the
    // bar.
    EXPECT_TRUE(bar->rect().contains(watermark.Box));
    const QFontMetrics marks(watermark.Font);
    EXPECT_LE(marks.height(), watermark.Box.height());
    EXPECT_LE(marks.horizontalAdvance(watermark.Text), watermark.Box.width());
    EXPECT_TRUE(watermark.Text.endsWith(QChar(0x2026)));

    // A short title is shown whole.
    bar->Display({.Title = QStringLiteral("Essay"),
                  .DaysToGo = 3,
                  .Colour = Yellow,
                  .Subject = QStringLiteral("Maths"),
                  .Weighting = 15,
                  .Class = ProjectClass::Normal,
                  .AllowClick = true});
    EXPECT_EQ(bar->TitleText(), QStringLiteral("Essay"));
    EXPECT_EQ(bar->WatermarkText(), QStringLiteral("Maths"));
}

// On the screen: the shortened title is inked up to its ellipsis and no further, so that the
// gap before the weighting stays clear.
TEST_F(ProjectBarTest, ALongTitleIsDrawnOnlyUpToItsEllipsis) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 15);
    bar->Display({.Title = QStringLiteral("Lab report: enzyme kinetics and the Michaelis constant"),
                  .DaysToGo = 3,
                  .Colour = Yellow,
                  .Weighting = 15,
                  .Class = ProjectClass::Normal,
                  .AllowClick = true});
    const PaintedCaption name = Caption(*bar, "PName");
    ASSERT_TRUE(name.Text.endsWith(QChar(0x2026)));
    const QFontMetrics metrics(name.Font);
    // The ellipsis' last dot, and where the weighting's text begins.
    const int dotsRight = name.Box.x() + metrics.tightBoundingRect(name.Text).right();
    const int weightLeft =
        ProjectBar::WeightingRect().right() + 1 - metrics.horizontalAdvance(bar->WeightingText());
    const QImage image = Grab(*bar);
    // The area runs from the title's left edge to where the weighting's text begins, so it holds
    // the title and the gap after it.
    const QRect gapAndTitle(name.Box.x(), name.Box.y(), weightLeft - name.Box.x(),
                            name.Box.height());
    const int inked = RightmostInk(image, gapAndTitle, ToQColor(Yellow));
    // One pixel either way allows for anti-aliasing at the dot's edge.
    EXPECT_GE(inked, dotsRight - 1);
    EXPECT_LE(inked, dotsRight + 1);
    EXPECT_TRUE(HasPixel(image, gapAndTitle, Qt::black, 40));
}

// The tips of a bar show while another window of the program is the active one, as after
// using any dialog.
TEST_F(ProjectBarTest, TooltipsShowWhileAnotherWindowIsActive) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 15);
    // By default Qt shows tool tips only for the active window, so the panel is made inactive
    // behind a shown, active dialog.
    Display().Panel().show();
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    ASSERT_FALSE(Display().Panel().isActiveWindow());

    // The pointer comes to rest over the time left, as the window system reports it.
    QTest::mouseMove(bar, ProjectBar::DaysRect().center());
    // The tip appears after the style's wake-up delay.
    for (int i = 0; i < 300 && !QToolTip::isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(ShownTip(), QStringLiteral("due tip"));
    QToolTip::hideText();
}

// Notes are shown as they were typed: markup in them (from a transfer file, say) is neither
// drawn nor followed.
TEST_F(ProjectBarTest, TheNotesTipShowsMarkupAsText) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 15);
    // The markup and the runs of two blanks must come back exactly as typed.
    const QString notes = QStringLiteral("<img src=x.png><h1>PWNED</h1>  two  blanks");
    BarContent content = Essay(3, ProjectClass::Normal, Yellow, 15);
    // The due tip also carries markup, so both kinds of tip are checked.
    content.DueTip = QStringLiteral("<b>due</b>");
    content.NotesTip = notes;
    bar->Display(content);
    Display().Panel().show();
    for (const auto& [region, tip] :
         {std::pair{ProjectBar::TitleRect(), notes},
          std::pair{ProjectBar::DaysRect(), QStringLiteral("<b>due</b>")}}) {
        const QPoint at = region.center();
        // A help event sent directly shows the tip at once, with no wake-up delay.
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(ShownTip(), tip);
    }
    QToolTip::hideText();
}

// The title shows the notes, the time left the due date; elsewhere the bar shows no tip and
// leaves the question to the window below it.
TEST_F(ProjectBarTest, EachRegionShowsItsOwnTip) {
    ProjectBar* bar = MakeBar(3, ProjectClass::Normal, Yellow, 15);
    Display().Panel().show();
    // The watermark above the title and the weighting give no tip; the title, including its part
    // over the weighting, shows the notes, and the time left shows the due date.
    const std::vector<std::pair<QPoint, QString>> cases = {
        {{60, 2}, QString()},
        {{195, 10}, QString()},
        {{11, 9}, QStringLiteral("notes tip")},
        {{230, 10}, QStringLiteral("due tip")},
        {{185, 10}, QStringLiteral("notes tip")},
    };
    for (const auto& [at, tip] : cases) {
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &help);
        // An unaccepted help event goes on to the bar's parent, so a region without a tip leaves
        // the question to the window below.
        EXPECT_EQ(help.isAccepted(), !tip.isEmpty()) << at.x() << "," << at.y();
        if (!tip.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(ShownTip(), tip) << at.x() << "," << at.y();
        }
    }
    QToolTip::hideText();

    // Without notes the title has no tip either.
    BarContent content = Essay(3, ProjectClass::Normal, Yellow, 15);
    // Display is called again with the same content but no notes.
    content.NotesTip.clear();
    bar->Display(content);
    QHelpEvent help(QEvent::ToolTip, {11, 9}, bar->mapToGlobal(QPoint(11, 9)));
    QApplication::sendEvent(bar, &help);
    // With empty notes the title area declines the help event instead of showing an empty tip.
    EXPECT_FALSE(help.isAccepted());
}

} // namespace
} // namespace vm::test
