/*
 * Checks TwipForm, which places controls on a window from rectangles given at 15 units per pixel,
 * names them and sets their font. UseFont sets a point size for the controls made after it, and
 * UseWindowFont goes back to the window's own font. Labels show their text as plain text, wrapped
 * or on one line.
 */
#include "platform/twip_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/fonts.h"

namespace vm {
namespace {

// Every kind of control lands in the window under its name, at its place in pixels, in the
// font the form was given when it was made.
TEST(TwipForm, ControlsTakeTheirNamePlaceAndTheFormsFont) {
    QWidget window;
    window.setFont(SansFont(8.25));
    // The window's 8.25 point font is set first; controls made after UseWindowFont get that size.
    TwipForm form(window);
    // Every control made from here on gets 12 points.
    form.UseFont(12);
    struct Case {
        QWidget* Control;
        const char* Name;
    };
    // Every case uses 60, 45, 1500, 300, which divide by 15 to 4, 3, 100, 20 pixels.
    const Case cases[] = {
        {form.Label("Label1", QStringLiteral("Text"), {60, 45, 1500, 300}), "Label1"},
        {form.Button("cmdOK", QStringLiteral("OK"), {60, 45, 1500, 300}), "cmdOK"},
        {form.Check("chkNotes", QStringLiteral("Notes"), {60, 45, 1500, 300}), "chkNotes"},
        {form.Option(QStringLiteral("optUpdate(%1)").arg(2), QStringLiteral("Check"),
                     {60, 45, 1500, 300}),
         "optUpdate(2)"},
        {form.Box("txtName", {60, 45, 1500, 300}), "txtName"},
        {form.Panel("Shape1", Qt::red, {60, 45, 1500, 300}), "Shape1"},
        {form.Combo("cmbMode", {QStringLiteral("Never"), QStringLiteral("Daily")},
                    {60, 45, 1500, 300}),
         "cmbMode"},
        {form.Group("fraProxy", QStringLiteral("Proxy"), {60, 45, 1500, 300}), "fraProxy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Control->parentWidget(), &window) << c.Name;
        EXPECT_EQ(c.Control->objectName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(c.Control->geometry(), QRect(4, 3, 100, 20)) << c.Name;
        EXPECT_EQ(c.Control->font().pointSizeF(), 12.0) << c.Name;
        // findChild finds each control by its name, so the name is set on the widget itself.
        EXPECT_EQ(window.findChild<QWidget*>(QString::fromLatin1(c.Name)), c.Control);
    }
    form.UseWindowFont();
    QPushButton* plain = form.Button("cmdCancel", QStringLiteral("Cancel"), {0, 0, 1500, 300});
    EXPECT_EQ(plain->font().pointSizeF(), 8.25);
    QFrame* panel = window.findChild<QFrame*>(QStringLiteral("Shape1"));
    // The panel fills its own background, which is what lets the red Window colour show.
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::red));
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("cmbMode"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Daily"));
    EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("fraProxy"))->title(),
              QStringLiteral("Proxy"));
}

// Label texts may come from the network: markup in them shows as it stands. A wrapped label
// starts at its top left corner; a one-line label keeps the toolkit's alignment.
TEST(TwipForm, LabelsShowTheirTextAsItStands) {
    QWidget window;
    // A const form can still make controls.
    const TwipForm form(window);
    const QString markup = QStringLiteral("<b>Version 2</b> <img src=\"x\">");
    QLabel* wrapped = form.Label("lblTitle", markup, {0, 0, 3000, 600}, TextFlow::Wrapped);
    QLabel* oneLine = form.Label("lblURL", markup, {0, 0, 3000, 600});
    for (QLabel* label : {wrapped, oneLine}) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), markup);
    }
    EXPECT_TRUE(wrapped->wordWrap());
    EXPECT_EQ(wrapped->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(oneLine->wordWrap());
    // Compared with a default QLabel, so the check follows whatever alignment the toolkit chooses.
    EXPECT_EQ(oneLine->alignment(), QLabel().alignment());
}

} // namespace
} // namespace vm
