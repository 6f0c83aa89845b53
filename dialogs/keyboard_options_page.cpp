/*
 * Builds the options page for the system-wide Add Project shortcut: a key sequence editor, a
 * button that clears it and a status label. Fill loads the saved shortcut and an optional problem
 * text; Read turns the editor's keys back into text through ShortcutText. Every change goes
 * through ShortcutEditFinished, which cuts the sequence to one combination, rewrites the editor's
 * text box and sets the status line. Because that call replaces the status, a problem text must be
 * shown after it to stay visible.
 */
#include "dialogs/keyboard_options_page.h"

#include "dialogs/options_page_layout.h"
#include "platform/global_shortcut.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_placement.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vm {

namespace {

// A red that reads on the window's background, light or dark.
QColor ProblemColour(const QColor& window) {
    // Lightness 128 or more counts as a light background and gets a dark red; below that, a pale
    // red.
    return window.lightness() >= 128 ? QColor(176, 0, 0) : QColor(255, 120, 120);
}

} // namespace

KeyboardOptionsPage::KeyboardOptionsPage(QWidget* parent) : QWidget(parent) {
    const TwipForm form(*this);
    form.Label("KeyboardHeading", QStringLiteral("Add a project from anywhere with:"),
               {PageLeft, 120, 4200, PageRowHeight});
    m_shortcutEdit = new QKeySequenceEdit(this);
    m_shortcutEdit->setObjectName(QStringLiteral("AddProjectShortcutEdit"));
    PlaceInTwips(*m_shortcutEdit, PageLeft + 120, 480, 2700, PageRowHeight);
    connect(m_shortcutEdit, &QKeySequenceEdit::editingFinished, this,
            &KeyboardOptionsPage::ShortcutEditFinished);
    m_clearButton = form.PlainButton("ClearShortcutBut", QStringLiteral("&No Shortcut"),
                                     {PageLeft + 2940, 465, 1320, 330});
    connect(m_clearButton, &QPushButton::clicked, this, &KeyboardOptionsPage::ClearButtonClicked);
    // Three rows high with word wrap, so a long problem text fits.
    m_statusLabel = form.Label("ShortcutStatusLabel", {}, {PageLeft, 900, 4380, 3 * PageRowHeight});
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.Label("KeyboardNote",
               QStringLiteral("The shortcut belongs to this computer: it is not copied to the "
                              "backup drive."),
               {PageLeft, 1920, 4380, 2 * PageRowHeight})
        ->setWordWrap(true);
}

void KeyboardOptionsPage::Fill(const QString& shortcut, const QString& problem) {
    m_filledShortcut = shortcut;
    m_shortcutEdit->setKeySequence(ShortcutFromText(shortcut));
    // Run directly so the trimming, the box text and the status follow the sequence just set in
    // code.
    ShortcutEditFinished();
    // The problem comes after, because ShortcutEditFinished has just set the plain status.
    if (!problem.isEmpty())
        ShowProblem(problem);
}

QString KeyboardOptionsPage::Read() const {
    return ShortcutText(m_shortcutEdit->keySequence());
}

void KeyboardOptionsPage::ShowProblem(const QString& problem) {
    ShowStatus(problem, true);
}

QString KeyboardOptionsPage::StatusText() const {
    return m_statusLabel->text();
}

void KeyboardOptionsPage::ClearButtonClicked() {
    // A cleared editor goes through the same handling, so the status says there is no shortcut.
    m_shortcutEdit->clear();
    ShortcutEditFinished();
}

void KeyboardOptionsPage::ShortcutEditFinished() {
    // One combination only: what is typed after the first starts a sequence no desktop takes.
    const QKeySequence keys = m_shortcutEdit->keySequence();
    // Example: Ctrl+A followed by B gives a count of 2, and only Ctrl+A is kept.
    if (keys.count() > 1)
        m_shortcutEdit->setKeySequence(QKeySequence(keys[0]));
    ShowShortcutText();
    // Read after trimming, so the status names the single combination that was kept.
    const QString shortcut = Read();
    if (shortcut.isEmpty())
        ShowStatus(QStringLiteral("No shortcut: Add Project opens from the menu only."), false);
    else
        ShowStatus(QStringLiteral("Press %1 anywhere to add a project.").arg(shortcut), false);
}

void KeyboardOptionsPage::ShowShortcutText() {
    // The editor's inner QLineEdit is found as a child; if there is none, its text is left as is.
    if (auto* box = m_shortcutEdit->findChild<QLineEdit*>())
        box->setText(Read());
}

void KeyboardOptionsPage::ShowStatus(const QString& text, bool problem) {
    m_statusLabel->setText(text);
    QPalette colours = m_statusLabel->palette();
    // A status without a problem gets the normal text colour back, so an earlier red does not
    // stay.
    colours.setColor(QPalette::WindowText,
                     problem ? ProblemColour(WindowColour()) : WindowTextColour());
    m_statusLabel->setPalette(colours);
}

} // namespace vm
