#include "display/project_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QtTest/QTest>

#include "column_fixture.h"
#include "core/store/records.h"
#include "display/list_panel.h"
#include "platform/system_colours.h"

namespace vm::test {
namespace {

class ProjectBarTest : public ColumnTest {
protected:
    // A bar for project 0, registered as its bar.
    ProjectBar* MakeBar(std::int32_t daysToGo, std::int32_t classValue, std::int32_t colour,
                        std::int32_t weighting = WeightingBlank, bool allowClick = true) {
        if (State().ProjectList.empty())
            AddProjects(1);
        State().ProjectList[0].Class = classValue;
        auto* bar = new ProjectBar(Display());
        bar->SetProjectIndex(0);
        bar->Display(QStringLiteral("Essay"), daysToGo, colour, 0, QStringLiteral("due tip"),
                     QStringLiteral("Maths"), weighting, classValue, true, allowClick,
                     QStringLiteral("notes tip"));
        Display().Bars().assign(State().ProjectList.size(), nullptr);
        Display().Bars()[0] = bar;
        // The column sizes its panel to its rows; here the panel holds this one bar.
        Display().Panel().SetHeightTwips(BarHeight);
        return bar;
    }

    static QTimer* Timer(ProjectBar* bar, const char* name) {
        return bar->findChild<QTimer*>(QString::fromLatin1(name));
    }
    static QLabel* Label(ProjectBar* bar, const char* name) {
        return bar->findChild<QLabel*>(QString::fromLatin1(name));
    }
    static void Send(QWidget* widget, QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(ProjectBarTest, DisplayFillsTheLabelsAndTooltips) {
    ProjectBar* bar = MakeBar(3, ClassNormal, Yellow, 35);
    EXPECT_EQ(Label(bar, "PName")->text(), QStringLiteral("Essay"));
    EXPECT_EQ(Label(bar, "PDays")->text(), QStringLiteral("3 Days"));
    EXPECT_EQ(Label(bar, "PDays")->toolTip(), QStringLiteral("due tip"));
    EXPECT_EQ(Label(bar, "PName")->toolTip(), QStringLiteral("notes tip"));
    EXPECT_EQ(Label(bar, "Background")->text(), QStringLiteral("Maths"));
    EXPECT_EQ(bar->parentWidget(), &Display().Panel());
    EXPECT_EQ(bar->size(), QSize(276, 27));
    EXPECT_EQ(bar->CurrentColour(), FromStoredColour(Yellow));
}

TEST_F(ProjectBarTest, WeightingTexts) {
    const std::vector<std::pair<std::int32_t, QString>> cases = {
        {-1, QStringLiteral("?")}, {-2, QStringLiteral(" ")}, {35, QStringLiteral("35%")}};
    for (const auto& [weighting, text] : cases)
        EXPECT_EQ(Label(MakeBar(30, ClassNormal, Yellow, weighting), "Weight")->text(), text);
}

TEST_F(ProjectBarTest, WhiteTextsOnNavyAndBlackOnYellow) {
    const std::vector<std::tuple<std::int32_t, QColor, QColor>> cases = {
        {Navy, Qt::white, FromStoredColour(Rgb(25, 25, 153))},
        {Yellow, Qt::black, FromStoredColour(Rgb(225, 225, 0))}};
    for (const auto& [colour, text, watermark] : cases) {
        ProjectBar* bar = MakeBar(30, ClassNormal, colour);
        for (const char* name : {"PName", "Weight", "PDays"})
            EXPECT_EQ(Label(bar, name)->palette().color(QPalette::WindowText), text) << name;
        EXPECT_EQ(Label(bar, "Background")->palette().color(QPalette::WindowText), watermark);
        EXPECT_EQ(Grab(*bar).pixelColor(200, 20), FromStoredColour(colour));
    }
}

TEST_F(ProjectBarTest, ClassMarkIsFilledExceptForNormal) {
    ProjectBar* urgent = MakeBar(30, ClassUrgent, Yellow);
    QWidget* mark = urgent->findChild<QWidget*>(QStringLiteral("ClassShape"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->autoFillBackground());
    EXPECT_EQ(mark->palette().color(QPalette::Window), FromStoredColour(Rgb(255, 50, 50)));
    EXPECT_EQ(Grab(*urgent).pixelColor(2, 10), FromStoredColour(Rgb(255, 50, 50)));

    ProjectBar* normal = MakeBar(30, ClassNormal, Yellow);
    EXPECT_EQ(Grab(*normal).pixelColor(2, 10), FromStoredColour(Yellow));
}

TEST_F(ProjectBarTest, FlashTimersFollowTheExamples) {
    struct Case {
        const char* Name;
        std::int32_t Days, Class;
        std::uint8_t FlashProjects;
        bool Flashes;
        int Pause, WaitMs;
    };
    const std::vector<Case> cases = {
        {"Normal due in 3 days", 3, ClassNormal, 1, true, 11, 1000},
        {"Urgent due today", 0, ClassUrgent, 1, true, 1, 1000},
        {"Complete due in 5 days", 5, ClassComplete, 1, true, 0, 10000},
        {"Complete due in 20 days", 20, ClassComplete, 1, false, 0, 0},
        {"FlashProjects 0", 0, ClassUrgent, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        State().Settings.FlashProjects = c.FlashProjects;
        ProjectBar* bar = MakeBar(c.Days, c.Class, Navy);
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
    ProjectBar* bar = MakeBar(0, ClassUrgent, Navy); // pause 1: the second tick starts the fade
    QTimer* flash = Timer(bar, "Flash");
    QTimer* wait = Timer(bar, "FlashWait");
    bar->FlashWaitTick();
    EXPECT_FALSE(flash->isActive());
    bar->FlashWaitTick();
    ASSERT_TRUE(flash->isActive());
    EXPECT_FALSE(wait->isActive());

    const Settings& s = State().Settings;
    const QColor alert(s.AlertRed, s.AlertGreen, s.AlertBlue);
    for (int tick = 1; tick <= 41; ++tick) {
        ASSERT_TRUE(flash->isActive()) << tick;
        bar->FlashTick();
        if (tick == 21) {
            EXPECT_EQ(bar->CurrentColour(), alert);
        }
        if (tick == 1 || tick == 41) {
            EXPECT_EQ(bar->CurrentColour(), FromStoredColour(Navy)) << tick;
        }
    }
    EXPECT_FALSE(flash->isActive());
    EXPECT_TRUE(wait->isActive());
    EXPECT_EQ(Grab(*bar).pixelColor(200, 20), FromStoredColour(Navy));
}

TEST_F(ProjectBarTest, SelfCheckClosesABarThatIsNoLongerItsProjects) {
    enum class Change { None, OtherBar, Delivered, ListShrunk };
    for (const Change change :
         {Change::None, Change::OtherBar, Change::Delivered, Change::ListShrunk}) {
        State().ProjectList.clear();
        AddProjects(2);
        QPointer<ProjectBar> bar = MakeBar(30, ClassNormal, Yellow);
        bar->SetProjectIndex(1);
        Display().Bars()[0] = nullptr;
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
            State().ProjectList[1].Class = ClassDelivered;
            break;
        case Change::ListShrunk:
            State().ProjectList.resize(1);
            break;
        }
        bar->MonitorTick();
        FlushDeletes();
        EXPECT_EQ(bar.isNull(), change != Change::None) << static_cast<int>(change);
        delete other;
    }
}

TEST_F(ProjectBarTest, SelfCheckSlowsDownAndStopsAfterTenChecks) {
    ProjectBar* bar = MakeBar(30, ClassNormal, Yellow);
    QTimer* monitor = Timer(bar, "ProjMonitor");
    EXPECT_EQ(monitor->interval(), 5000);
    bar->MonitorTick();
    EXPECT_EQ(monitor->interval(), 10000);
    for (int check = 2; check <= 9; ++check)
        bar->MonitorTick();
    EXPECT_TRUE(monitor->isActive());
    bar->MonitorTick();
    EXPECT_FALSE(monitor->isActive());
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(ProjectBarTest, ClickOnTheNameOrBarOpensTheProjectWhenAllowed) {
    std::vector<std::int32_t> opened;
    Display().PrepareShowProjProp = [&](std::int32_t index) {
        opened.push_back(index);
    };

    ProjectBar* bar = MakeBar(30, ClassNormal, Yellow);
    bar->SetProjectIndex(0);
    QLabel* name = Label(bar, "PName");
    Send(name, QEvent::MouseButtonPress, {5, 5});
    Send(bar, QEvent::MouseButtonRelease, name->pos() + QPoint(5, 5));
    EXPECT_EQ(opened, std::vector<std::int32_t>{0});

    // The watermark lets the click through to the bar.
    Send(bar, QEvent::MouseButtonPress, {60, 2});
    Send(bar, QEvent::MouseButtonRelease, {60, 2});
    EXPECT_EQ(opened.size(), 2U);

    QLabel* days = Label(bar, "PDays");
    Send(days, QEvent::MouseButtonPress, {5, 5});
    Send(bar, QEvent::MouseButtonRelease, days->pos() + QPoint(5, 5));
    EXPECT_EQ(opened.size(), 2U);

    ProjectBar* locked = MakeBar(30, ClassNormal, Yellow, WeightingBlank, false);
    Send(locked, QEvent::MouseButtonPress, {60, 2});
    Send(locked, QEvent::MouseButtonRelease, {60, 2});
    EXPECT_EQ(opened.size(), 2U);
}

TEST_F(ProjectBarTest, MouseOverABarBringsAHiddenColumnBack) {
    State().Settings.SlideProjects = 1;
    AddProjects(3);
    Build();
    ListPanel& panel = Display().Panel();
    for (int i = 0; i < 100; ++i)
        panel.SlideInTick();
    ASSERT_EQ(panel.LeftTwips(), W - 15);
    Send(Label(LiveBars().front(), "PName"), QEvent::MouseMove, {10, 10});
    EXPECT_TRUE(panel.findChild<QTimer*>(QStringLiteral("SlideOutTimer"))->isActive());
}

// A long title ends in an ellipsis before the weighting; the subject's watermark stays
// inside its bar.
TEST_F(ProjectBarTest, LongTextsStayInTheirOwnBoxes) {
    ProjectBar* bar = MakeBar(3, ClassNormal, Yellow, 15);
    const QString title = QStringLiteral("Lab report: enzyme kinetics and the Michaelis constant");
    bar->Display(title, 3, Yellow, 0, {}, QStringLiteral("Biology and Biochemistry of Plants"), 15,
                 ClassNormal, false, true, {});
    QLabel* name = Label(bar, "PName");
    QLabel* weight = Label(bar, "Weight");
    QLabel* watermark = Label(bar, "Background");
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_TRUE(title.startsWith(name->text().chopped(1)));
    const int nameRight = name->x() + QFontMetrics(name->font()).horizontalAdvance(name->text());
    const int weightLeft = weight->geometry().right() + 1 -
                           QFontMetrics(weight->font()).horizontalAdvance(weight->text());
    EXPECT_LT(nameRight, weightLeft);

    EXPECT_TRUE(bar->rect().contains(watermark->geometry()));
    const QFontMetrics marks(watermark->font());
    EXPECT_LE(marks.height(), watermark->height());
    EXPECT_LE(marks.horizontalAdvance(watermark->text()), watermark->width());
    EXPECT_TRUE(watermark->text().endsWith(QChar(0x2026)));

    // A short title is shown whole.
    bar->Display(QStringLiteral("Essay"), 3, Yellow, 0, {}, QStringLiteral("Maths"), 15,
                 ClassNormal, false, true, {});
    EXPECT_EQ(name->text(), QStringLiteral("Essay"));
    EXPECT_EQ(watermark->text(), QStringLiteral("Maths"));
}

// The tips of a bar show while another window of the program is the active one, as after
// using any dialog.
TEST_F(ProjectBarTest, TooltipsShowWhileAnotherWindowIsActive) {
    ProjectBar* bar = MakeBar(3, ClassNormal, Yellow, 15);
    Display().Panel().show();
    QWidget dialog;
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    ASSERT_FALSE(Display().Panel().isActiveWindow());

    // The pointer comes to rest over the time left, as the window system reports it.
    QLabel* days = Label(bar, "PDays");
    QTest::mouseMove(days, days->rect().center());
    // The tip appears after the style's wake-up delay.
    for (int i = 0; i < 300 && !QToolTip::isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("due tip"));
    QToolTip::hideText();
}

} // namespace
} // namespace vm::test
