/*
 * Tests the subject creator and editor dialogs against a SubjectStore fixture that keeps the
 * subjects, projects, stored files, asked prompts and refresh count. Both dialogs share a palette
 * page and a custom page with three sliders, and both report the shown page as a SubjectDialog
 * constant. ShowSubjectCreator and EditSubject block while the dialog runs modally, so WhenShown
 * queues the test's actions to run inside that modal loop and closes anything left open. The tests
 * cover how sliders, labels and shapes follow one another, palette clicks and keys, name checks,
 * the Update Projects question after a rename, and what is stored or left alone when the dialog is
 * left.
 */
#include "dialogs/subject_creator.h"
#include "dialogs/subject_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialogs/editing_context.h"
#include "dialogs/subject_actions.h"
#include "dialogs/subject_palette.h"
#include "dialogs/subject_widgets.h"
#include "platform/prompt_service.h"
#include "tests/dialogs/subject_fixture.h"

namespace vm {
namespace {

using Names = std::vector<std::string>;
using test::SubjectStore;

// Finds a child by object name; a missing one records a failure and returns null.
template <typename T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

Colour ShapeColour(QWidget& dialog, const char* name) {
    return Child<FilledShape>(dialog, name)->Colour();
}

QString LabelText(QWidget& dialog, const char* name) {
    return Child<QLabel>(dialog, name)->text();
}

// Sends only a left-button release, no press; the palette and the page labels act on the release
// alone, as the tests below rely on.
void MouseUp(QWidget* widget, QPointF at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Squares are PaletteSquarePixels wide and high; the offset (5, 7) lands inside the square, e.g.
// column 3, row 2 is hit at x = 3 * PaletteSquarePixels + 5.
void ClickSquare(QWidget& dialog, int column, int row) {
    MouseUp(Child<QWidget>(dialog, "picPalette"),
            QPointF(PaletteSquarePixels * column + 5, PaletteSquarePixels * row + 7));
}

// Runs the action on the dialog once its modal showing has begun; a dialog the action
// leaves open is closed, so no test ever waits on a window.
template <typename Dialog> void WhenShown(std::function<void(Dialog&)> action) {
    // A zero-delay timer fires only once the event loop runs, which here is the modal loop the
    // called function has entered; if the expected dialog is not the active modal one, any dialog
    // found is rejected so the test does not hang.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->done(QDialog::Rejected);
            return;
        }
        action(*dialog);
        // The action is expected to close the dialog itself; one still visible counts as a failure
        // and is rejected.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->done(QDialog::Rejected);
        }
    });
}

TEST(SubjectCreator, StartsGreyOnThePalettePageWithNothingFramed) {
    SubjectStore store;
    SubjectCreator creator(store.Context());
    EXPECT_EQ(creator.windowTitle(), QStringLiteral("Create Subject"));
    // Each slider's value is 255 minus its channel, so the starting value 127 gives 128 on every
    // channel; each of Shape1 to Shape3 shows only its own channel.
    EXPECT_EQ(creator.ChosenColour(), Rgb(128, 128, 128));
    EXPECT_EQ(ShapeColour(creator, "Shape1"), Rgb(128, 0, 0));
    EXPECT_EQ(ShapeColour(creator, "Shape2"), Rgb(0, 128, 0));
    EXPECT_EQ(ShapeColour(creator, "Shape3"), Rgb(0, 0, 128));
    for (const char* slider : {"redb", "greenb", "blueb"})
        EXPECT_EQ(Child<QScrollBar>(creator, slider)->value(), 127) << slider;
    EXPECT_EQ(LabelText(creator, "redl"), QStringLiteral("128"));
    EXPECT_EQ(creator.ShownPage(), SubjectDialog::PalettePage);
    // Only the shown page's frame is visible, and only its label fills its background.
    EXPECT_FALSE(Child<QWidget>(creator, "paletteFrame0")->isHidden());
    EXPECT_TRUE(Child<QWidget>(creator, "paletteFrame1")->isHidden());
    EXPECT_TRUE(Child<QLabel>(creator, "lblPalette0")->autoFillBackground());
    EXPECT_FALSE(Child<QLabel>(creator, "lblPalette1")->autoFillBackground());
    EXPECT_FALSE(PaletteHasColour(*Child<PaletteBox>(creator, "picPalette")->FramedColour()));
    // Fixed pixel geometry: changing the dialog's layout means changing these numbers.
    EXPECT_EQ(Child<QWidget>(creator, "DoneBut")->geometry(), QRect(104, 176, 73, 25));
    EXPECT_EQ(creator.size(), QSize(177, 201));
}

TEST(SubjectCreator, SlidersSetTheirShapeLabelAndTheChosenColour) {
    SubjectStore store;
    SubjectCreator creator(store.Context());
    // Worked through: red slider 0 gives red 255, green 255 gives 0, blue 205 gives 50, so the
    // labels read 255, 0 and 50 and Shape4 shows the chosen Rgb(255, 0, 50).
    Child<QScrollBar>(creator, "redb")->setValue(0);
    Child<QScrollBar>(creator, "greenb")->setValue(255);
    Child<QScrollBar>(creator, "blueb")->setValue(205);
    EXPECT_EQ(ShapeColour(creator, "Shape1"), Rgb(255, 0, 0));
    EXPECT_EQ(ShapeColour(creator, "Shape2"), Rgb(0, 0, 0));
    EXPECT_EQ(ShapeColour(creator, "Shape3"), Rgb(0, 0, 50));
    EXPECT_EQ(LabelText(creator, "redl"), QStringLiteral("255"));
    EXPECT_EQ(LabelText(creator, "greenl"), QStringLiteral("0"));
    EXPECT_EQ(LabelText(creator, "bluel"), QStringLiteral("50"));
    EXPECT_EQ(creator.ChosenColour(), Rgb(255, 0, 50));
    EXPECT_EQ(ShapeColour(creator, "Shape4"), Rgb(255, 0, 50));
}

TEST(SubjectCreator, PaletteClickSetsTheSlidersAndFramesTheSquare) {
    SubjectStore store;
    SubjectCreator creator(store.Context());
    ClickSquare(creator, 3, 2); // 59E500
    EXPECT_EQ(creator.ChosenColour(), Rgb(0x59, 0xE5, 0x00));
    // A palette click moves the sliders to 255 minus each channel, e.g. green 0xE5 = 229 puts the
    // green slider at 26.
    EXPECT_EQ(Child<QScrollBar>(creator, "redb")->value(), 255 - 0x59);
    EXPECT_EQ(Child<QScrollBar>(creator, "greenb")->value(), 255 - 0xE5);
    EXPECT_EQ(Child<QScrollBar>(creator, "blueb")->value(), 255);
    EXPECT_EQ(LabelText(creator, "greenl"), QStringLiteral("229"));
    EXPECT_EQ(Child<PaletteBox>(creator, "picPalette")->FramedColour(), Rgb(0x59, 0xE5, 0x00));

    // x = -3 lies outside the palette, so the chosen colour stays the clicked one.
    MouseUp(Child<QWidget>(creator, "picPalette"), QPointF(-3, 10));
    EXPECT_EQ(creator.ChosenColour(), Rgb(0x59, 0xE5, 0x00)) << "a click outside is ignored";
}

TEST(SubjectCreator, PageLabelsSwitchThePages) {
    SubjectStore store;
    SubjectCreator creator(store.Context());
    auto* custom = Child<QLabel>(creator, "lblPalette1");
    // A release on a page label switches to that page and moves the frame and the filled label
    // with it.
    MouseUp(custom, QPointF(5, 5));
    EXPECT_EQ(creator.ShownPage(), SubjectDialog::CustomPage);
    EXPECT_TRUE(Child<QWidget>(creator, "paletteFrame0")->isHidden());
    EXPECT_FALSE(Child<QWidget>(creator, "paletteFrame1")->isHidden());
    EXPECT_TRUE(custom->autoFillBackground());
    EXPECT_FALSE(Child<QLabel>(creator, "lblPalette0")->autoFillBackground());
    MouseUp(Child<QLabel>(creator, "lblPalette0"), QPointF(5, 5));
    EXPECT_EQ(creator.ShownPage(), SubjectDialog::PalettePage);
}

TEST(SubjectCreator, DoneAddsTheSubjectInItsSortedPlace) {
    SubjectStore store;
    store.AddSubjects(
        {{"Biology", Colour::FromStored(1), false}, {"Physics", Colour::FromStored(2), false}});
    WhenShown<SubjectCreator>([](SubjectCreator& creator) {
        Child<QLineEdit>(creator, "SNameTxt")->setText(QStringLiteral("Chemistry \"B\""));
        ClickSquare(creator, 1, 0); // 9B0000
        Child<QPushButton>(creator, "DoneBut")->click();
    });
    ShowSubjectCreator(store.Context());

    // The new subject goes between the two it sorts between; its double quotes become two single
    // quotes both in the list and in Subjects.txt, where each line is a double-quoted name, a
    // comma, the stored colour and CRLF.
    EXPECT_EQ(store.SubjectNames(), (Names{"Biology", "Chemistry ''B''", "Physics"}));
    EXPECT_EQ(store.Store().Read("Subjects.txt"), "\"Biology\",1\r\n\"Chemistry ''B''\"," +
                                                      std::to_string(Rgb(0x9B, 0, 0).Stored()) +
                                                      "\r\n\"Physics\",2\r\n");
    EXPECT_EQ(store.Refreshes, 1);
}

TEST(SubjectCreator, UnchangedColourIsGrey) {
    SubjectStore store;
    WhenShown<SubjectCreator>([](SubjectCreator& creator) {
        Child<QLineEdit>(creator, "SNameTxt")->setText(QStringLiteral("Maths"));
        Child<QPushButton>(creator, "DoneBut")->click();
    });
    ShowSubjectCreator(store.Context());
    // Untouched sliders keep the grey that ChosenColour reports at start, stored as 8421504.
    EXPECT_EQ(store.Store().Read("Subjects.txt"), "\"Maths\",8421504\r\n");
}

TEST(SubjectCreator, CancelAndEscapeStoreNothing) {
    // Both ways of leaving store nothing: the subject list is unchanged, Subjects.txt is never
    // written and nothing is refreshed.
    for (const bool escape : {false, true}) {
        SubjectStore store;
        store.AddSubjects({{"Biology", Colour::FromStored(1), false}});
        WhenShown<SubjectCreator>([escape](SubjectCreator& creator) {
            Child<QLineEdit>(creator, "SNameTxt")->setText(QStringLiteral("Maths"));
            if (escape)
                creator.reject();
            else
                Child<QPushButton>(creator, "CancelBut")->click();
        });
        ShowSubjectCreator(store.Context());
        EXPECT_EQ(store.SubjectNames(), Names{"Biology"});
        EXPECT_FALSE(store.Store().Exists("Subjects.txt"));
        EXPECT_EQ(store.Refreshes, 0);
    }
}

TEST(SubjectEditor, HasNoCancelButEscapeAndClosingLeaveWithoutStoring) {
    SubjectEditor editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edit Subject"));
    EXPECT_EQ(editor.findChild<QPushButton*>(QStringLiteral("CancelBut")), nullptr);

    for (const bool escape : {true, false}) {
        SubjectStore store;
        store.AddSubjects(
            {{"Art", Colour::FromStored(1), false}, {"Maths", Colour::FromStored(2), false}});
        store.AddProject(1, "Essay", "Maths");
        store.SaveAll();
        const std::string before = store.Store().Read("Subjects.txt");
        // A Yes is queued; the empty prompt list afterwards shows that leaving without Done asks
        // nothing.
        store.Prompts().QueueAnswer(true);
        WhenShown<SubjectEditor>([escape](SubjectEditor& shown) {
            Child<QLineEdit>(shown, "SNameTxt")->setText(QStringLiteral("Algebra"));
            ClickSquare(shown, 6, 6);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&shown, &key);
            } else {
                shown.close(); // the close box and Alt+F4
            }
        });
        EditSubject(store.Context(), 1);
        EXPECT_EQ(store.SubjectNames(), (Names{"Art", "Maths"})) << escape;
        // Index 1 is Maths in the name-sorted list; its name, colour, file and projects must all
        // stay as they were.
        EXPECT_EQ(store.State().SubjectList[1].Colour, Colour::FromStored(2)) << escape;
        EXPECT_EQ(store.Store().Read("Subjects.txt"), before) << escape;
        EXPECT_TRUE(store.Prompts().Prompts().empty()) << escape;
        EXPECT_EQ(store.ProjectSubjects(), Names{"Maths"}) << escape;
    }
}

// A name that is empty or names another subject (letter case ignored) is refused with a
// message; the dialog stays open until a usable name is typed.
TEST(SubjectCreator, EmptyAndTakenNamesAreRefused) {
    SubjectStore store;
    store.AddSubjects(
        {{"Biology", Colour::FromStored(1), false}, {"Maths", Colour::FromStored(2), false}});
    WhenShown<SubjectCreator>([](SubjectCreator& creator) {
        auto* name = Child<QLineEdit>(creator, "SNameTxt");
        auto* done = Child<QPushButton>(creator, "DoneBut");
        // Names are trimmed and compared without letter case, so " Maths " and "BIOLOGY" are
        // taken; each refusal adds one message, the blank ones asking for a name.
        for (const char* refused : {"", "   ", "maths", "BIOLOGY", " Maths "}) {
            name->setText(QString::fromLatin1(refused));
            done->click();
            EXPECT_TRUE(creator.isVisible()) << refused;
        }
        name->setText(QStringLiteral("Physics"));
        done->click();
    });
    ShowSubjectCreator(store.Context());
    EXPECT_EQ(store.SubjectNames(), (Names{"Biology", "Maths", "Physics"}));
    const auto messages = store.Prompts().Messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0], QStringLiteral("Please type a name for the subject."));
    EXPECT_EQ(messages[1], QStringLiteral("Please type a name for the subject."));
    EXPECT_EQ(
        messages[2],
        QStringLiteral("There is already a subject called maths. Please choose another name."));
}

TEST(SubjectEditor, EmptyAndTakenNamesAreRefusedButTheOwnNameIsKept) {
    SubjectStore store;
    store.AddSubjects(
        {{"Art", Colour::FromStored(1), false}, {"Maths", Colour::FromStored(2), false}});
    store.SaveAll();
    WhenShown<SubjectEditor>([](SubjectEditor& editor) {
        auto* name = Child<QLineEdit>(editor, "SNameTxt");
        auto* done = Child<QPushButton>(editor, "DoneBut");
        for (const char* refused : {"", "ART", "art"}) {
            name->setText(QString::fromLatin1(refused));
            done->click();
            EXPECT_TRUE(editor.isVisible()) << refused;
        }
        // The subject's own name in other letters is not taken; only the three refusals leave
        // messages.
        name->setText(QStringLiteral("MATHS")); // its own name in other letters
        done->click();
    });
    EditSubject(store.Context(), 1);
    EXPECT_EQ(store.SubjectNames(), (Names{"Art", "MATHS"}));
    EXPECT_EQ(store.Prompts().Messages().size(), 3u);
}

// "Update Projects?" after a rename answers Yes to Enter, so the projects keep their subject.
TEST(SubjectEditor, EnterOnUpdateProjectsKeepsTheProjectsWithTheirSubject) {
    SubjectStore store;
    store.AddSubjects({{"Maths", Colour::FromStored(2), false}});
    store.AddProject(1, "Essay", "Maths");
    store.SaveAll();
    // Uses the real prompt service, so the question is a real modal box; the timer sends Return to
    // whichever modal widget is active every 20 ms, and Return gives Yes.
    QtPromptService realPrompts;
    EditingContext context{store.State(), realPrompts, {}, {}, {}};
    QTimer enter;
    enter.setInterval(20);
    QObject::connect(&enter, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &key);
        }
    });
    enter.start();
    // Called directly, without the dialog, on subject 0 with a new name and the same colour.
    FinishEditSubject(context, 0, "Algebra", Colour::FromStored(2));
    enter.stop();
    EXPECT_EQ(store.ProjectSubjects(), Names{"Algebra"});
}

TEST(SubjectEditor, OpensOnThePageThatHoldsTheColour) {
    struct Case {
        vm::Colour Colour;
        int Page;
    };
    // Colours from the palette open on the palette page; any other colour, grey included, opens on
    // the custom page.
    const Case cases[] = {
        {PaletteColour(4, 5), SubjectDialog::PalettePage},
        {PaletteColour(0, 0), SubjectDialog::PalettePage},
        {Rgb(12, 34, 56), SubjectDialog::CustomPage},
        {Rgb(128, 128, 128), SubjectDialog::CustomPage},
    };
    for (const Case& c : cases) {
        SubjectEditor editor;
        editor.LoadSubject("Maths", c.Colour);
        const Colour parts = c.Colour;
        EXPECT_EQ(editor.ShownPage(), c.Page) << c.Colour.Stored();
        EXPECT_EQ(editor.ChosenColour(), c.Colour);
        // The sliders show 255 minus each channel, and the labels show the channel itself.
        EXPECT_EQ(Child<QScrollBar>(editor, "redb")->value(), 255 - parts.Red);
        EXPECT_EQ(Child<QScrollBar>(editor, "blueb")->value(), 255 - parts.Blue);
        EXPECT_EQ(LabelText(editor, "redl"), QString::number(parts.Red));
        EXPECT_EQ(LabelText(editor, "bluel"), QString::number(parts.Blue));
        EXPECT_EQ(Child<PaletteBox>(editor, "picPalette")->FramedColour(), c.Colour);
        EXPECT_EQ(Child<QLineEdit>(editor, "SNameTxt")->text(), QStringLiteral("Maths"));
    }
}

TEST(SubjectEditor, RenameThroughTheDialogRenamesTheProjectsOnYes) {
    for (const bool yes : {true, false}) {
        SubjectStore store;
        store.AddSubjects(
            {{"Art", Colour::FromStored(1), false}, {"Maths", Rgb(12, 34, 56), false}});
        store.AddProject(1, "Essay", "Maths");
        store.SaveAll();
        store.Prompts().QueueAnswer(yes);
        WhenShown<SubjectEditor>([](SubjectEditor& editor) {
            EXPECT_EQ(editor.ShownPage(), SubjectDialog::CustomPage);
            Child<QLineEdit>(editor, "SNameTxt")->setText(QStringLiteral("Algebra"));
            ClickSquare(editor, 6, 6);
            Child<QPushButton>(editor, "DoneBut")->click();
        });
        EditSubject(store.Context(), 1);

        EXPECT_EQ(store.SubjectNames(), (Names{"Art", "Algebra"}));
        EXPECT_EQ(store.State().SubjectList[1].Colour, PaletteColour(6, 6));
        // Exactly one question, the Update Projects text, whatever the answer.
        ASSERT_EQ(store.Prompts().Questions().size(), 1u);
        EXPECT_EQ(store.Prompts().Questions()[0], UpdateProjectsText);
        // Yes renames the project's subject in memory and in Projects.txt; No leaves it "Maths".
        EXPECT_EQ(store.ProjectSubjects(), Names{yes ? "Algebra" : "Maths"});
        EXPECT_NE(store.Store().Read("Projects.txt").find(yes ? "\"Algebra\"" : "\"Maths\""),
                  std::string::npos);
        EXPECT_EQ(store.Refreshes, 1);
    }
}

// Keeping the name asks nothing; green slider 0 gives green 255 while red and blue stay the
// palette colour's.
TEST(SubjectEditor, KeepingTheNameAsksNothing) {
    SubjectStore store;
    store.AddSubjects({{"Maths", PaletteColour(2, 3), false}});
    store.AddProject(1, "Essay", "Maths");
    WhenShown<SubjectEditor>([](SubjectEditor& editor) {
        EXPECT_EQ(editor.ShownPage(), SubjectDialog::PalettePage);
        Child<QScrollBar>(editor, "greenb")->setValue(0);
        Child<QPushButton>(editor, "DoneBut")->click();
    });
    EditSubject(store.Context(), 0);
    const Colour parts = PaletteColour(2, 3);
    EXPECT_EQ(store.State().SubjectList[0].Colour, Rgb(parts.Red, 255, parts.Blue));
    EXPECT_TRUE(store.Prompts().Prompts().empty());
    EXPECT_EQ(store.Store().Read("Subjects.txt"),
              "\"Maths\"," + std::to_string(Rgb(parts.Red, 255, parts.Blue).Stored()) + "\r\n");
}

// Enter on the focused Cancel cancels; Done is the default only while no button has focus.
TEST(SubjectCreator, EnterPressesTheFocusedButton) {
    // Enter on a focused Cancel rejects and stores nothing; Enter in the name box falls to Done
    // and stores the name.
    for (const bool onCancel : {true, false}) {
        SubjectStore store;
        WhenShown<SubjectCreator>([onCancel](SubjectCreator& creator) {
            // The dialog is made the active window so that setFocus takes effect.
            QApplication::setActiveWindow(&creator);
            auto* name = Child<QLineEdit>(creator, "SNameTxt");
            name->setText(QStringLiteral("Maths"));
            QWidget* target = name;
            if (onCancel) {
                target = Child<QPushButton>(creator, "CancelBut");
                target->setFocus();
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
        });
        ShowSubjectCreator(store.Context());
        EXPECT_EQ(store.SubjectNames(), onCancel ? Names{} : Names{"Maths"}) << onCancel;
    }
}

TEST(SubjectCreator, ThePaletteByKeys) {
    struct Case {
        const char* Name;
        std::vector<Qt::Key> Keys;
        PaletteSquare Focused;
        Colour Chosen;
    };
    const Colour grey = Rgb(128, 128, 128);
    // The mark starts on square {0, 0} as {column, row}; arrows move it without choosing, Return
    // and Space choose the marked square, and the edges hold the mark in place.
    const Case cases[] = {
        {"arrows alone choose nothing", {Qt::Key_Right, Qt::Key_Down}, {1, 1}, grey},
        {"enter chooses the marked square",
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         {3, 2},
         Rgb(0x59, 0xE5, 0x00)},
        {"space chooses too", {Qt::Key_Down, Qt::Key_Space}, {0, 1}, Rgb(0xC0, 0x00, 0xC0)},
        {"the edges stop the mark",
         {Qt::Key_Left, Qt::Key_Up, Qt::Key_Return},
         {0, 0},
         Rgb(0x9B, 0x00, 0x9B)},
    };
    for (const Case& c : cases) {
        SubjectStore store;
        SubjectCreator creator(store.Context());
        auto* palette = Child<PaletteBox>(creator, "picPalette");
        for (const Qt::Key key : c.Keys)
            QTest::keyClick(palette, key);
        EXPECT_EQ(palette->FocusedSquare(), c.Focused) << c.Name;
        EXPECT_EQ(creator.ChosenColour(), c.Chosen) << c.Name;
        // The framed colour is checked only when a colour was chosen; with grey nothing is framed.
        if (c.Chosen != grey) {
            EXPECT_EQ(palette->FramedColour(), c.Chosen) << c.Name;
        }
    }
}

TEST(SubjectCreator, EveryColourControlShowsItsFocus) {
    SubjectStore store;
    SubjectCreator creator(store.Context());
    creator.show();
    creator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&creator));

    // The palette's mark: a dashed frame, black on the top left square (9B009B is light: its
    // channels add up to 310).
    auto* palette = Child<PaletteBox>(creator, "picPalette");
    // Counts black pixels along row 2 inside the first square; the dashed focus mark is drawn
    // there only while the palette has focus.
    const auto markOnFirstSquare = [&] {
        const QImage shown = palette->grab().toImage();
        int black = 0;
        for (int x = 1; x < PaletteSquarePixels - 1; ++x) {
            if (shown.pixel(x, 2) == qRgb(0, 0, 0))
                ++black;
        }
        return black;
    };
    EXPECT_EQ(markOnFirstSquare(), 0);
    palette->setFocus();
    EXPECT_GT(markOnFirstSquare(), 3);

    // The page labels take the focus and Space; the sliders' strips show theirs.
    auto* custom = Child<QLabel>(creator, "lblPalette1");
    custom->setFocus();
    // Focus on a page label removes the palette's mark; Space on that label switches the page.
    EXPECT_EQ(markOnFirstSquare(), 0);
    QTest::keyClick(custom, Qt::Key_Space);
    EXPECT_EQ(creator.ShownPage(), SubjectDialog::CustomPage);
    auto* red = Child<QScrollBar>(creator, "redb");
    red->setFocus();
    // A focused slider frames only its own shape.
    EXPECT_TRUE(Child<FilledShape>(creator, "Shape1")->FocusFrame());
    EXPECT_FALSE(Child<FilledShape>(creator, "Shape2")->FocusFrame());
    // Up lowers the red slider from 127 to 126, so the label rises from 128 to 129.
    QTest::keyClick(red, Qt::Key_Up);
    EXPECT_EQ(LabelText(creator, "redl"), QStringLiteral("129"));
    Child<QScrollBar>(creator, "greenb")->setFocus();
    EXPECT_FALSE(Child<FilledShape>(creator, "Shape1")->FocusFrame());
    EXPECT_TRUE(Child<FilledShape>(creator, "Shape2")->FocusFrame());
    // The dialog was shown with show rather than run modally, so it is closed here by hand.
    creator.reject();
}

} // namespace
} // namespace vm
