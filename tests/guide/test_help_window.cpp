/*
 * Tests for the help guide: the heading table and topic texts, the geometry of the rounded corner
 * and tab marks, and the help window itself. They check the selected heading against the tab marks
 * drawn in the backing image, and heading selection by click and by key. They also check how
 * HelpWindows opens a window modally or from the menu, reuses an open window, and makes a fresh
 * one after the old one is deleted.
 */
#include "guide/help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "guide/help_geometry.h"
#include "guide/help_topics.h"
#include "platform/system_colours.h"

namespace vm {
namespace {

TEST(HelpTopicsTest, SevenHeadingsInTheirPlacesWithFeedbackHidden) {
    struct Expected {
        const char* Caption;
        std::int32_t Top;
        bool Visible;
    };
    // Indexes do not follow screen order: the Disclaimer, index 6, sits at top 360, between
    // Getting Started and Other Information. Feedback is the only hidden heading.
    const Expected expected[HelpTopicCount] = {
        {" Getting Started", 60, true},   {" Other Information", 660, true},
        {" Version History", 960, true},  {" Changes Since 1.12", 1560, true},
        {" Troubleshooting", 1260, true}, {" Feedback", 1860, false},
        {" Disclaimer", 360, true},
    };
    for (int i = 0; i < HelpTopicCount; ++i) {
        const HelpHeading& heading = HelpHeadings()[static_cast<std::size_t>(i)];
        EXPECT_EQ(heading.Index, i);
        EXPECT_EQ(heading.Caption, expected[i].Caption) << i;
        EXPECT_EQ(heading.Top, expected[i].Top) << i;
        EXPECT_EQ(heading.Visible, expected[i].Visible) << i;
        // HelpTopicIndex needs the exact caption, including the leading blank.
        EXPECT_EQ(HelpTopicIndex(expected[i].Caption), i);
        EXPECT_FALSE(HelpTopicText(i).empty()) << i;
    }
    EXPECT_EQ(HelpTopicIndex("Disclaimer"), -1); // captions begin with a blank
    // Index 7, one past the last topic, gives an empty text.
    EXPECT_EQ(HelpTopicText(7), "");
}

TEST(HelpTopicsTest, ParagraphsEndInALineBreakAndHeadingsInABlankLine) {
    const std::string text = HelpTopicText(3);
    // rfind(…, 0) only matches at position 0, so this is a prefix test: the heading, a blank line,
    // then the first numbered paragraph.
    EXPECT_EQ(text.rfind("What You Should Know If You're Used To Version 1.12\n\n1. ", 0), 0U);
    EXPECT_NE(text.find("\n\n2. "), std::string::npos);
    EXPECT_NE(text.find("\n\n3. "), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // The text ends in exactly one line break, not a blank line.
    EXPECT_NE(text[text.size() - 2], '\n');
}

TEST(HelpTopicsTest, VersionHistoryStartsAtThisVersionAndEndsInTheUnknown) {
    const std::string text = HelpTopicText(2);
    // The version macro is pasted into the literal, so the first heading is the build's own
    // version.
    EXPECT_EQ(text.rfind("Version " VELLUMARK_VERSION "\n\n", 0), 0U) << text;
    EXPECT_TRUE(text.ends_with("\nFurther version history unknown\n"));
}

TEST(HelpTopicsTest, TextsTellTheLinuxFacts) {
    struct Case {
        int Topic;
        const char* Fact;
    };
    const Case cases[] = {
        {0, "\"?\""},
        {0, "Delivered"},
        {1, "vellink:https://"},
        {1, "VMST File Association"},
        {1, "~/.local/share/applications"},
        {1, "\"Dir:\""},
        {1, "\"GetData\""},
        {1, "vellumark --list"},
        {1, "/media"},
        {4, "libqt6widgets6"},
        {4, "qt6-qpa-plugins"},
        {6, "GNU General Public License"},
        {6, "version 3 of the License, or (at your option) any later version"},
        {6, "WITHOUT ANY WARRANTY"},
    };
    for (const Case& c : cases)
        EXPECT_NE(HelpTopicText(c.Topic).find(c.Fact), std::string::npos) << c.Fact;
    for (int topic = 0; topic < HelpTopicCount; ++topic) {
        const std::string text = HelpTopicText(topic);
        // No topic may contain any of these Windows-only terms.
        for (const char* windowsOnly : {"registry", "Registry", ".exe", "C:\\", "Windows"})
            EXPECT_EQ(text.find(windowsOnly), std::string::npos) << topic << " " << windowsOnly;
    }
}

TEST(HelpGeometryTest, TheCornerRowsFollowAQuarterEllipse) {
    const auto rows = RoundedCornerRows(109, 285);
    // From Y 189 to 285 are 96 steps, so there are 97 rows including the start. X starts at 109
    // and never grows.
    ASSERT_EQ(rows.size(), 97U); // one row for each of the 96 pixels down, and its start
    EXPECT_EQ(rows.front(), (CornerRow{189, 109}));
    EXPECT_EQ(rows.back(), (CornerRow{285, 1})); // where the bottom row is first reached
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Y, rows[i - 1].Y + 1);
        EXPECT_LE(rows[i].X, rows[i - 1].X);
    }
    // For a heading at 4 with height 17, the marks sit at 3, one row above it, and at 21, just
    // below its bottom (4 + 17).
    const TabMarkRows marks = TabMarksFor(4, 17);
    EXPECT_EQ(marks.Above, 3);
    EXPECT_EQ(marks.Below, 21);
}

class HelpWindowTest : public ::testing::Test {
protected:
    // Reads the rightmost column of the backing drawing one row above the heading. MarkBelow reads
    // the row just past its bottom edge.
    QRgb Mark(int index) const {
        const QImage drawing = m_window.Backing()->Drawing().toImage();
        const QLabel* heading = m_window.Heading(index);
        return drawing.pixel(drawing.width() - 1, heading->y() - 1);
    }
    QRgb MarkBelow(int index) const {
        const QImage drawing = m_window.Backing()->Drawing().toImage();
        const QLabel* heading = m_window.Heading(index);
        return drawing.pixel(drawing.width() - 1, heading->y() + heading->height());
    }
    void Click(int index) {
        QLabel* heading = m_window.Heading(index);
        // Only a press is sent, with no release, so the test relies on the heading reacting to the
        // press itself.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5),
                          heading->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(heading, &press);
    }
    // Only the selected heading is opaque and marked as a tab.
    void ExpectOnlySelected(int selected) {
        for (int i = 0; i < HelpTopicCount; ++i) {
            const bool isSelected = i == selected;
            EXPECT_EQ(m_window.Heading(i)->autoFillBackground(), isSelected) << i;
            // The selected heading's marks are in the button face colour; every other heading's
            // are in the shadow colour.
            const QRgb expected = (isSelected ? ButtonFaceColour() : ButtonShadowColour()).rgb();
            EXPECT_EQ(Mark(i), expected) << i;
            EXPECT_EQ(MarkBelow(i), expected) << i;
        }
    }

    HelpWindow m_window;
};

TEST_F(HelpWindowTest, OpensOnGettingStartedWithTheFeedbackHeadingHidden) {
    m_window.show();
    EXPECT_EQ(m_window.objectName().toStdString(), "HelpF");
    EXPECT_EQ(m_window.windowTitle().toStdString(), "Help");
    EXPECT_EQ(m_window.SelectedTopic(), 0);
    ExpectOnlySelected(0);
    EXPECT_EQ(m_window.TextBox()->toPlainText().toStdString(), HelpTopicText(0));
    for (int i = 0; i < HelpTopicCount; ++i)
        EXPECT_EQ(m_window.Heading(i)->isVisible(), i != 5) << i;
    EXPECT_TRUE(m_window.TextBox()->isReadOnly());
    EXPECT_TRUE(m_window.TextBox()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

TEST_F(HelpWindowTest, AClickOnAHeadingReplacesTheTextAndMovesTheTab) {
    m_window.show();
    // The order jumps around and comes back to 0, so each selection must clear the previous tab
    // wherever it was.
    for (const int topic : {2, 6, 1, 0, 4, 3}) {
        Click(topic);
        EXPECT_EQ(m_window.SelectedTopic(), topic);
        EXPECT_EQ(m_window.TextBox()->toPlainText().toStdString(), HelpTopicText(topic)) << topic;
        ExpectOnlySelected(topic);
    }
}

TEST_F(HelpWindowTest, HeadingsTakeTheFocusShowItAndOpenTheirTopicByKey) {
    m_window.show();
    m_window.activateWindow();
    // Focus only moves within the active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QLabel* heading = m_window.Heading(2);
    EXPECT_EQ(heading->frameShape(), QFrame::NoFrame);
    heading->setFocus();
    // Focus is shown by a box frame, which is removed again when focus leaves.
    EXPECT_EQ(heading->frameShape(), QFrame::Box);
    QTest::keyClick(heading, Qt::Key_Return);
    EXPECT_EQ(m_window.SelectedTopic(), 2);
    EXPECT_EQ(m_window.TextBox()->toPlainText().toStdString(), HelpTopicText(2));
    ExpectOnlySelected(2);
    EXPECT_TRUE(heading->hasFocus());
    QTest::keyClick(heading, Qt::Key_Tab);
    EXPECT_EQ(heading->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(m_window.Heading(3)->hasFocus());
    // Space opens a topic just as Return does.
    QTest::keyClick(m_window.Heading(3), Qt::Key_Space);
    EXPECT_EQ(m_window.SelectedTopic(), 3);
}

TEST_F(HelpWindowTest, TheColumnEndsInACurveAtItsLowerRightCorner) {
    const QImage drawing = m_window.Backing()->Drawing().toImage();
    const int w = drawing.width();
    const int h = drawing.height();
    const QRgb face = ButtonFaceColour().rgb();
    const QRgb shadow = ButtonShadowColour().rgb();
    ASSERT_NE(face, shadow);
    EXPECT_EQ(drawing.pixel(w - 1, h - 1), face);
    EXPECT_EQ(drawing.pixel(w - 1, h - 90), face);
    // At the same height, the left edge is still shadow, so the face there is the curve cut into
    // the corner.
    EXPECT_EQ(drawing.pixel(0, h - 90), shadow);      // inside the curve
    EXPECT_EQ(drawing.pixel(w - 1, h - 100), shadow); // above it
}

TEST(HelpWindowsTest, AModalOpeningShowsTheAskedTopicAndWaitsForClose) {
    HelpWindows help;
    int checked = 0;
    // Show with true blocks until the window closes, so this zero-delay timer runs inside its
    // modal loop and closes the window itself.
    QTimer::singleShot(0, [&] {
        HelpWindow* window = help.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->SelectedTopic(), 6);
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        ++checked;
        window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    help.Show(QStringLiteral(" Disclaimer"), true);
    EXPECT_EQ(checked, 1);
    // Flushing deferred deletes destroys the closed window, after which Window() reports none.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(help.Window(), nullptr) << "Close unloads the window";
}

TEST(HelpWindowsTest, TheMenuOpensOnTheFirstTopicAndLaterOpeningsSelectTheirs) {
    HelpWindows help;
    help.ShowFromMenu();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_FALSE(help.Window()->isModal());
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->SelectedTopic(), 0);
    HelpWindow* first = help.Window();
    help.Show(QStringLiteral(" Changes Since 1.12"), false);
    EXPECT_EQ(help.Window(), first);
    EXPECT_EQ(first->SelectedTopic(), 3);
    // A second menu opening brings the open window forward and keeps topic 3.
    help.ShowFromMenu(); // an open window comes forward as it is
    EXPECT_EQ(first->SelectedTopic(), 3);
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(help.Window(), nullptr);
    // Once the old window is gone, the menu makes a new window on topic 0.
    help.ShowFromMenu();
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(help.Window()->SelectedTopic(), 0);
}

} // namespace
} // namespace vm
