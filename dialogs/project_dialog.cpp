/*
 * Shows one project in a fixed-size dialog laid out in twips and hands the result to
 * ProjectEditing, which keeps the project list. A 75 ms timer re-reads the due date and weighting
 * on every tick: it fills the reason line, flashes refused boxes, colours the class mark and
 * enables Done. Done and Cancel only hide the dialog. The Hidden signal ends WaitWhileVisible, and
 * only then does ProjectEditing read the boxes through ReadRecord. ProjectEditing runs one session
 * at a time, in a fixed order: an Open call creates the dialog and records the session, the caller
 * waits, and a Finish call reads the result, stores it, writes the reminder switch and saves.
 */
#include "dialogs/project_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <set>

#include "core/dates/day_number.h"
#include "core/list/quick_entry.h"
#include "core/reminders/reminder_files.h"
#include "core/store/data_files.h"
#include "dialogs/date_selector.h"
#include "dialogs/delivery_undo.h"
#include "dialogs/editing_context.h"
#include "dialogs/hidden_game_entry.h"
#include "dialogs/project_fields.h"
#include "dialogs/typed_date.h"
#include "dialogs/typed_subject.h"
#include "platform/colour_conversion.h"
#include "platform/fonts.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The dialog's size in twips; EnableQuickEntry adds the quick row's height on top of it.
constexpr std::int32_t DialogWidth = 5835;
constexpr std::int32_t DialogHeight = 2895;
// The line under the due date and the weighting that says why one of them is refused; the
// rows below move down by its height and the notes box gives it up.
constexpr std::int32_t ReasonRowHeight = 255;
// Below is added to the top of every row from Class down, making room for the reason line.
constexpr std::int32_t Below = ReasonRowHeight;
// The quick-entry line under the name box, for a new project: the rows from the due date down
// move down by its height.
constexpr std::int32_t QuickRowTop = 375;
constexpr std::int32_t QuickRowHeight = 285;

// The label is owned by parent and is not kept, since nothing changes it later.
void AddLabel(QWidget* parent, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
}

// One-pixel strip across the dialog. Two of them, 15 twips apart (shadow over highlight), make the
// etched divider above the notes.
QWidget* AddLine(QWidget* parent, std::int32_t y, const QColor& colour) {
    auto* line = new QWidget(parent);
    line->setGeometry(0, TwipsToPixels(y), TwipsToPixels(5880), 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

// A small calendar sheet for the date button.
QIcon CalendarIcon() {
    // 13x13 sheet with a 3-pixel highlight band on top and a 4x3 grid of dots at (2+3c, 5+3r). The
    // last dot, at c = 3 and r = 2, lands at (11, 11), just inside the border at 12.
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(0, 0, 13, 13), WindowColour());
    painter.fillRect(QRect(0, 0, 13, 3), HighlightColour());
    painter.setPen(WindowTextColour());
    painter.drawRect(QRect(0, 0, 12, 12));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawPoint(2 + 3 * column, 5 + 3 * row);
    }
    return QIcon(pixmap);
}

// An unchanged colour is skipped, so the 75 ms timer does not reset the palette on every tick.
void SetBackground(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Any look other than Normal or Flash leaves the background as it is.
void ApplyLook(QWidget* box, BoxLook look, const QColor& flash) {
    if (look == BoxLook::Normal)
        SetBackground(box, WindowColour());
    else if (look == BoxLook::Flash)
        SetBackground(box, flash);
}

// A red that reads on the window's background, light or dark.
QColor RefusalColour(const QColor& window) {
    // A white window (lightness 255) gets the dark red, and a black one (lightness 0) gets the
    // light red.
    return window.lightness() >= 128 ? QColor(176, 0, 0) : QColor(255, 120, 120);
}

// Gives the text of a focused line edit, combo or notes box. Any other widget, such as a button,
// gives nothing.
std::optional<std::string> FocusValue(const QWidget* focus) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return edit->text().toStdString();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->currentText().toStdString();
    if (const auto* notes = qobject_cast<const QPlainTextEdit*>(focus))
        return notes->toPlainText().toStdString();
    return std::nullopt;
}

// The project's entry in the set of projects without reminders, written when it changes.
void KeepReminderSwitch(const EditingContext& context, const ProjectRecord& project, bool remind) {
    // A demonstration project never touches the switch file.
    if (project.Demonstration)
        return;
    std::set<std::int32_t> off = LoadSwitchedOff(context.State.DataFolder);
    // Removing an ID that is not in the set, or adding one already in it, changes nothing, and
    // then the file is not written.
    const bool changed = remind ? off.erase(project.ID) > 0 : off.insert(project.ID).second;
    if (!changed)
        return;
    // A failed write is reported once and nothing is retried; the set in memory is dropped.
    if (const auto error = SaveSwitchedOff(context.State.DataFolder, off))
        context.Prompts.ShowMessage(QString::fromStdString(ErrorDetails(*error)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
}

} // namespace

// ---- ProjectDialog ----

ProjectDialog::ProjectDialog(const AppState& state, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)), m_state(state),
      m_dateWords(LocaleDateWords(QLocale())), m_classComboTimer(this) {
    setObjectName(QStringLiteral("ProjPropF"));
    setWindowTitle(QStringLiteral("Project"));
    setFont(SansFont(8.25));
    // Fixed size: the layout is absolute, so the dialog cannot be resized.
    setFixedSize(TwipsToPixels(DialogWidth), TwipsToPixels(DialogHeight));

    AddLabel(this, QStringLiteral("Project name:"), TwipsRect(60, 60, 1035, 255));
    m_projectNameEdit = new QLineEdit(this);
    m_projectNameEdit->setObjectName(QStringLiteral("PNameTxt"));
    m_projectNameEdit->setGeometry(TwipsRect(1140, 60, 2055, 285));

    AddLabel(this, QStringLiteral("Subject:"), TwipsRect(3480, 60, 615, 255));
    m_subjectCombo = new QComboBox(this);
    m_subjectCombo->setObjectName(QStringLiteral("SubjectCmb"));
    m_subjectCombo->setEditable(true);
    // With NoInsert, a typed subject stays in the edit text and never joins the list.
    m_subjectCombo->setInsertPolicy(QComboBox::NoInsert);
    m_subjectCombo->setGeometry(TwipsRect(4140, 60, 1695, 315));

    AddLabel(this, QStringLiteral("Due date:"), TwipsRect(300, 420, 795, 255));
    m_dueEdit = new QLineEdit(this);
    m_dueEdit->setObjectName(QStringLiteral("DueTxt"));
    m_dueEdit->setGeometry(TwipsRect(1140, 390, 1710, 285));
    // "fri" or "20/12" becomes the whole date once the box is left, so what is stored is
    // what the box shows.
    connect(m_dueEdit, &QLineEdit::editingFinished, this, &ProjectDialog::SpellOutDueDate);

    m_dateButton = new QToolButton(this);
    m_dateButton->setObjectName(QStringLiteral("DateBut"));
    m_dateButton->setToolTip(QStringLiteral("Date Selector"));
    m_dateButton->setIcon(CalendarIcon());
    m_dateButton->setGeometry(TwipsRect(2910, 390, 285, 285));

    AddLabel(this, QStringLiteral("Weighting:"), TwipsRect(3300, 420, 795, 255));
    m_weightEdit = new QLineEdit(this);
    m_weightEdit->setObjectName(QStringLiteral("WeightTxt"));
    m_weightEdit->setGeometry(TwipsRect(4140, 405, 1695, 285));

    m_reasonLabel = new QLabel(this);
    m_reasonLabel->setObjectName(QStringLiteral("ReasonLbl"));
    // The reason line spans the due date and weighting columns; ShowReason fills it on every timer
    // tick.
    m_reasonLabel->setGeometry(TwipsRect(1140, 690, 4695, ReasonRowHeight));

    AddLabel(this, QStringLiteral("Class:"), TwipsRect(600, 780 + Below, 495, 255));
    m_classCombo = new QComboBox(this);
    m_classCombo->setObjectName(QStringLiteral("ClassCmb"));
    m_classCombo->addItems({QStringLiteral("Normal"), QStringLiteral("Important"),
                            QStringLiteral("Urgent"), QStringLiteral("Complete"),
                            QStringLiteral("Delivered")});
    // The items follow ProjectClass from Normal, so ReadRecord can cast the index straight to a
    // class.
    m_classCombo->setGeometry(TwipsRect(1140, 720 + Below, 2055, 315));

    m_colourShape = new QWidget(this);
    m_colourShape->setObjectName(QStringLiteral("ColourShape"));
    m_colourShape->setGeometry(TwipsRect(3240, 735 + Below, 90, 300));

    AddLabel(this, QStringLiteral("Recurs:"), TwipsRect(3495, 780 + Below, 615, 255));
    m_recurrenceCombo = new QComboBox(this);
    m_recurrenceCombo->setObjectName(QStringLiteral("RecurCmb"));
    // The items follow RecurrenceKind from Never, for the same cast in ReadRecord.
    m_recurrenceCombo->addItems({QStringLiteral("Never"), QStringLiteral("Weekly"),
                                 QStringLiteral("Monthly"), QStringLiteral("Annually")});
    m_recurrenceCombo->setGeometry(TwipsRect(4140, 720 + Below, 1695, 315));

    AddLine(this, 1080 + Below, ButtonShadowColour());
    AddLine(this, 1095 + Below, HighlightColour3D());

    AddLabel(this, QStringLiteral("Notes:"), TwipsRect(60, 1140 + Below, 975, 255));
    m_notesText = new QPlainTextEdit(this);
    m_notesText->setObjectName(QStringLiteral("NotesTxt"));
    m_notesText->setTabChangesFocus(true);
    // The height gives back Below, so the notes still end at 2535 twips: 1380 + Below + 1155 -
    // Below.
    m_notesText->setGeometry(TwipsRect(0, 1380 + Below, 5835, 1155 - Below));
    // The filter lets eventFilter switch off Done as the default while the notes have the focus.
    m_notesText->installEventFilter(this);

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBut"));
    // Enter presses a focused button; Done is the default while no other button has focus.
    m_cancelButton->setAutoDefault(true);
    m_cancelButton->setGeometry(TwipsRect(2940, 2520, 1335, 375));

    m_doneButton = new QPushButton(QStringLiteral("Done"), this);
    m_doneButton->setObjectName(QStringLiteral("DoneBut"));
    m_doneButton->setAutoDefault(true);
    m_doneButton->setDefault(true);
    m_doneButton->setGeometry(TwipsRect(4500, 2520, 1335, 375));

    m_remindCheck = new QCheckBox(QStringLiteral("Remind me"), this);
    m_remindCheck->setObjectName(QStringLiteral("RemindChk"));
    // Ticked until Fill sets the project's own reminder state.
    m_remindCheck->setChecked(true);
    m_remindCheck->setGeometry(TwipsRect(60, 2565, 2055, 285));

    connect(m_doneButton, &QPushButton::clicked, this, &ProjectDialog::DoneButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProjectDialog::CancelButtonClicked);
    connect(m_dateButton, &QToolButton::clicked, this, &ProjectDialog::DateButtonClicked);

    m_classComboTimer.setObjectName(QStringLiteral("ClassCmbTimer"));
    m_classComboTimer.setInterval(75);
    connect(&m_classComboTimer, &QTimer::timeout, this, &ProjectDialog::ClassComboTimerTicked);
    // The timer runs from construction; ClassComboTimerTicked does nothing while the dialog is
    // hidden.
    m_classComboTimer.start();

    CentreOnScreen(*this, ScreenArea::Available);
}

// The subject list is rebuilt each time. m_filledSubject keeps the stored subject, so
// DoneButtonClicked questions only a subject that differs from it.
void ProjectDialog::Fill(const ProjectRecord& project, const std::vector<SubjectRecord>& subjects,
                         bool remind) {
    m_remindCheck->setChecked(remind);
    m_subjectCombo->clear();
    for (const auto& subject : subjects)
        m_subjectCombo->addItem(QString::fromStdString(subject.Name));
    m_filledSubject = QString::fromStdString(project.Subject);

    m_projectNameEdit->setText(QString::fromStdString(project.Title));
    m_dueEdit->setText(DateBoxText(project.DueDate));
    m_subjectCombo->setEditText(QString::fromStdString(project.Subject));
    m_weightEdit->setText(QString::fromStdString(WeightingBoxText(project.Weighting)));
    // A class outside Normal..Delivered selects nothing (-1), and ReadRecord then keeps the base
    // record's class.
    m_classCombo->setCurrentIndex(project.Class >= ProjectClass::Normal &&
                                          project.Class <= ProjectClass::Delivered
                                      ? static_cast<int>(project.Class)
                                      : -1);
    m_recurrenceCombo->setCurrentIndex(project.Recurrence >= RecurrenceKind::Never &&
                                               project.Recurrence <= RecurrenceKind::Annually
                                           ? static_cast<int>(project.Recurrence)
                                           : -1);
    m_notesText->setPlainText(QString::fromStdString(NotesForBox(project.Notes)));
}

bool ProjectDialog::RemindChecked() const {
    return m_remindCheck->isChecked();
}

// Gives nothing after Cancel, or when the due date or weighting cannot be read. Fields the dialog
// does not show, such as the ID, are carried over from base.
std::optional<ProjectRecord> ProjectDialog::ReadRecord(const ProjectRecord& base) const {
    if (m_cancelled)
        return std::nullopt;
    ProjectRecord project = base;
    // The name is made one line and its quotes escaped before it is stored; the subject gets the
    // same treatment below.
    project.Title = EscapeQuotes(SingleLineText(m_projectNameEdit->text().toStdString()));
    const auto due = ReadTypedDate(m_dueEdit->text());
    if (!due)
        return std::nullopt;
    project.DueDate = *due;
    project.Subject = EscapeQuotes(SingleLineText(m_subjectCombo->currentText().toStdString()));
    const auto weighting = WeightingFromBox(m_weightEdit->text().toStdString());
    if (!weighting)
        return std::nullopt;
    project.Weighting = *weighting;
    // A class or recurrence the lists do not hold stays as it was. The lists hold the
    // values in their order, from Normal and from Never.
    if (m_recurrenceCombo->currentIndex() >= 0)
        project.Recurrence = static_cast<RecurrenceKind>(m_recurrenceCombo->currentIndex());
    if (m_classCombo->currentIndex() >= 0)
        project.Class = static_cast<ProjectClass>(m_classCombo->currentIndex());
    project.Notes = EncodeNotes(m_notesText->toPlainText().toStdString());
    return project;
}

// Runs at most once per dialog: the label doubles as the "already done" mark. Every direct child
// whose top is at or below the quick row moves down by the row's height, and the dialog grows by
// the same amount. For example, the due-date label at 420 twips moves to 705, while the name box
// at 60 stays put.
void ProjectDialog::EnableQuickEntry() {
    if (m_quickEntryLabel != nullptr)
        return;
    const int room = TwipsToPixels(QuickRowHeight);
    const int below = TwipsToPixels(QuickRowTop);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->geometry().top() >= below)
            child->move(child->x(), child->y() + room);
    setFixedSize(width(), height() + room);

    m_quickEntryLabel = new QLabel(this);
    m_quickEntryLabel->setObjectName(QStringLiteral("QuickEntryLbl"));
    m_quickEntryLabel->setGeometry(TwipsRect(1140, QuickRowTop + 15, 3885, 255));
    m_useButton = new QPushButton(QStringLiteral("&Use"), this);
    m_useButton->setObjectName(QStringLiteral("UseQuickBut"));
    m_useButton->setToolTip(QStringLiteral("Fill the boxes as the line says"));
    // Enter still presses Done; Use is pressed on purpose (Alt+U or a click).
    m_useButton->setAutoDefault(false);
    m_useButton->setGeometry(TwipsRect(5085, QuickRowTop, 750, 270));
    // Tab runs from the name to Use and on to the subject.
    setTabOrder(m_projectNameEdit, m_useButton);
    setTabOrder(m_useButton, m_subjectCombo);
    // The subjects are copied from the combo, so the quick parser sees the list that Fill loaded.
    m_quickSubjects.clear();
    for (int i = 0; i < m_subjectCombo->count(); ++i)
        m_quickSubjects.push_back(m_subjectCombo->itemText(i).toStdString());
    connect(m_projectNameEdit, &QLineEdit::textEdited, this,
            &ProjectDialog::ProjectNameEditChanged);
    connect(m_useButton, &QPushButton::clicked, this, &ProjectDialog::UseButtonClicked);
    // Fills the line at once for a name that is already there.
    ProjectNameEditChanged();
    // Centred again because the dialog has just grown.
    CentreOnScreen(*this, ScreenArea::Available);
}

// Empty while quick entry is off.
QString ProjectDialog::QuickEntryText() const {
    return m_quickEntryLabel != nullptr ? m_quickEntryLabel->text() : QString();
}

// Runs on textEdited, which setText does not raise, so UseButtonClicked calls it itself. Each part
// found joins the line with a middle dot, and the full text goes into the tooltip when the label
// has to cut it.
void ProjectDialog::ProjectNameEditChanged() {
    if (m_quickEntryLabel == nullptr)
        return;
    const QuickEntry entry = ReadQuickEntry(m_projectNameEdit->text().toStdString(),
                                            m_quickSubjects, m_dateWords, TodayDayNumber());
    QStringList parts;
    if (entry.Subject)
        parts << QStringLiteral("Subject: ") + QString::fromStdString(*entry.Subject);
    if (!entry.AmbiguousWord.empty()) {
        QStringList names;
        for (const std::string& name : entry.AmbiguousSubjects)
            names << QString::fromStdString(name);
        // The last candidate is joined with "or": A, B and C read "could be A, B or C". This needs
        // AmbiguousSubjects to be non-empty whenever a word is ambiguous.
        const QString last = names.takeLast();
        parts << QStringLiteral("\u201c%1\u201d could be %2 or %3")
                     .arg(QString::fromStdString(entry.AmbiguousWord),
                          names.join(QStringLiteral(", ")), last);
    }
    if (entry.DueDate)
        parts << QStringLiteral("Due: ") +
                     QLocale().toString(DateOfDay(*entry.DueDate), QStringLiteral("ddd d MMM"));
    if (entry.Weighting)
        parts << QStringLiteral("Weighting: %1%").arg(*entry.Weighting);
    const QString text = parts.join(QStringLiteral(" \u00b7 "));
    const QString shown = m_quickEntryLabel->fontMetrics().elidedText(text, Qt::ElideRight,
                                                                      m_quickEntryLabel->width());
    m_quickEntryLabel->setText(shown);
    m_quickEntryLabel->setToolTip(shown != text ? text : QString());
    // Use appears only when the line would fill at least one box.
    const bool fills = entry.Subject || entry.DueDate || entry.Weighting;
    m_useButton->setVisible(fills);
    m_useButton->setEnabled(fills);
}

// The name is parsed again instead of reusing the shown line, so Use fills from the name as it is
// now. The name becomes the entry's title, and the other boxes change only for the parts that were
// found.
void ProjectDialog::UseButtonClicked() {
    if (m_quickEntryLabel == nullptr)
        return;
    const QuickEntry entry = ReadQuickEntry(m_projectNameEdit->text().toStdString(),
                                            m_quickSubjects, m_dateWords, TodayDayNumber());
    if (!entry.Subject && !entry.DueDate && !entry.Weighting)
        return;
    m_projectNameEdit->setText(QString::fromStdString(entry.Title));
    if (entry.Subject)
        m_subjectCombo->setEditText(QString::fromStdString(*entry.Subject));
    if (entry.DueDate)
        m_dueEdit->setText(DateBoxText(*entry.DueDate));
    if (entry.Weighting)
        m_weightEdit->setText(QString::fromStdString(WeightingBoxText(*entry.Weighting)));
    ProjectNameEditChanged();
    // Back to the name, where Enter is Done.
    m_projectNameEdit->setFocus();
}

// show() returns at once; the wait is what makes the call block until Done or Cancel.
void ProjectDialog::ShowAndWait() {
    show();
    WaitWhileVisible();
}

// Returns at once if the dialog is already hidden. Otherwise a nested loop runs until Hidden fires
// or the dialog is destroyed.
void ProjectDialog::WaitWhileVisible() {
    if (isHidden())
        return;
    QEventLoop loop;
    connect(this, &ProjectDialog::Hidden, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the same fixed steps on each tick: class mark, reason line, validation, box looks, focus,
// flash phase and the Done button.
void ProjectDialog::ClassComboTimerTicked() {
    if (!isVisible())
        return;
    const QColor window = WindowColour();
    const RgbValue flash = FlashColour({window.red(), window.green(), window.blue()}, m_flashPhase);
    const QColor flashColour(flash.Red, flash.Green, flash.Blue);

    const auto chosenClass = static_cast<ProjectClass>(m_classCombo->currentIndex());
    // With no mark colour for the class, the shape stops filling and shows the dialog behind it.
    if (const auto mark = ClassMarkColour(m_state, chosenClass)) {
        QPalette palette = m_colourShape->palette();
        palette.setColor(QPalette::Window, ToQColor(*mark));
        m_colourShape->setPalette(palette);
        m_colourShape->setAutoFillBackground(true);
    } else {
        m_colourShape->setAutoFillBackground(false);
    }
    m_colourShape->update();

    const QWidget* focus = focusWidget();
    const TypedDateReading due =
        ReadTypedDateReason(m_dueEdit->text(), m_dateWords, QLocale(), TodayDayNumber());
    const QString weightRefusal =
        QString::fromStdString(WeightingRefusalText(m_weightEdit->text().toStdString()));
    ShowReason(due, weightRefusal);
    ValidationInput input;
    input.DueIsDate = due.Day.has_value();
    input.DueText = m_dueEdit->text().toStdString();
    input.WeightValid = weightRefusal.isEmpty();
    input.WeightText = m_weightEdit->text().toStdString();
    // Validate gets the focused widget's value as well as the two texts; its outcome decides the
    // looks, whether the focus goes to the name, the flash step and whether Done is enabled.
    input.HasFocus = focus != nullptr;
    input.FocusValue = FocusValue(focus);
    const ValidationOutcome outcome = Validate(input);

    ApplyLook(m_dueEdit, outcome.Due, flashColour);
    ApplyLook(m_weightEdit, outcome.Weight, flashColour);
    if (outcome.FocusToName)
        m_projectNameEdit->setFocus();
    // The phase moves by the outcome's step, so the flash colour changes from tick to tick.
    m_flashPhase = NextFlashPhase(m_flashPhase, outcome.FlashStep);
    m_doneButton->setEnabled(outcome.Valid);
}

// m_askingSubject stops a second click from running Done again while the subject prompt is open.
// processEvents lets pending events run before the boxes are checked.
void ProjectDialog::DoneButtonClicked() {
    if (m_askingSubject)
        return;
    m_doneClicked = true;
    QCoreApplication::processEvents();
    // The weighting is checked here too: the timer may not have seen the latest typing.
    if (!ReadTypedDate(m_dueEdit->text()) ||
        !WeightingTextValid(m_weightEdit->text().toStdString())) {
        m_doneButton->setEnabled(false);
        return;
    }
    // Only a subject typed in this dialog is questioned: one stored before (a subject since
    // deleted) is left as it is.
    const QString subject = m_subjectCombo->currentText();
    // The prompt may return a different subject; the combo then shows that one before the dialog
    // hides.
    if (m_subjectConfirm && subject != m_filledSubject) {
        m_askingSubject = true;
        const QString confirmed = m_subjectConfirm(subject);
        m_askingSubject = false;
        if (confirmed != subject)
            m_subjectCombo->setEditText(confirmed);
    }
    // Hidden, not accepted: the Hidden signal ends the wait, and the boxes are read afterwards by
    // ProjectEditing.
    hide();
}

// Only a reading taken from today, such as a weekday, is rewritten. A full date typed in stays as
// the user wrote it.
void ProjectDialog::SpellOutDueDate() {
    const TypedDateReading due =
        ReadTypedDateReason(m_dueEdit->text(), QLocale(), TodayDayNumber());
    if (due.Day && due.FromToday)
        m_dueEdit->setText(DateBoxText(*due.Day));
}

// Refusals come first, joined with "; " and shown in red. Without one, a day other than 0 shows
// its long date, and an empty box shows the hint; in every other case the line is blank. The full
// text is kept in m_reasonText for ReasonText, even when the label has to cut it.
void ProjectDialog::ShowReason(const TypedDateReading& due, const QString& weightRefusal) {
    QStringList refusals;
    if (!due.Reason.isEmpty())
        refusals << due.Reason;
    if (!weightRefusal.isEmpty())
        refusals << weightRefusal;
    QString text;
    QColor colour = WindowTextColour();
    if (!refusals.isEmpty()) {
        text = refusals.join(QStringLiteral("; "));
        colour = RefusalColour(WindowColour());
    } else if (due.Day && *due.Day != 0) {
        // The day the box stands for, with its weekday: "fri" and "3/4" are plain to see.
        text = QLocale().toString(DateOfDay(*due.Day), QLocale::LongFormat);
    } else if (m_dueEdit->text().trimmed().isEmpty()) {
        text = DueDateHint(QLocale());
    }
    m_reasonText = text;
    const QString shown =
        m_reasonLabel->fontMetrics().elidedText(text, Qt::ElideRight, m_reasonLabel->width());
    // The label and palette change only when they differ, so the 75 ms tick does not redraw them
    // for nothing.
    if (m_reasonLabel->text() != shown)
        m_reasonLabel->setText(shown);
    m_reasonLabel->setToolTip(shown != text ? text : QString());
    QPalette palette = m_reasonLabel->palette();
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        m_reasonLabel->setPalette(palette);
    }
}

QString ProjectDialog::ReasonText() const {
    return m_reasonText;
}

// Besides the flag, the boxes are set to today and Delivered, so anything reading them after
// Cancel sees that state.
void ProjectDialog::CancelButtonClicked() {
    m_cancelled = true;
    m_dueEdit->setText(DateBoxText(TodayDayNumber()));
    m_classCombo->setCurrentIndex(static_cast<int>(ProjectClass::Delivered));
    hide();
}

void ProjectDialog::DateButtonClicked() {
    const auto typed = ReadTypedDate(m_dueEdit->text());
    // An unreadable date, or one before 1 January 1901, opens the selector on today.
    const std::int32_t start = !typed || *typed < DayNumber(1901, 1, 1) ? TodayDayNumber() : *typed;
    const std::optional<std::int32_t> chosen =
        m_dateSelector ? m_dateSelector(this, start) : DateSelector::Choose(this, start);
    // The selector's Cancel leaves the box as it was.
    if (chosen)
        m_dueEdit->setText(DateBoxText(*chosen));
}

// Nothing happens if the dialog is already hidden, so Cancel's effects are not applied twice.
void ProjectDialog::reject() {
    // Escape, the close box and the window manager's close leave without saving, in adding
    // and editing alike.
    if (!isHidden())
        CancelButtonClicked();
}

// The check requires no modifiers, so any Enter with a modifier goes to QDialog as usual.
void ProjectDialog::keyPressEvent(QKeyEvent* event) {
    // The date button takes no Enter of its own; pressed on it, Enter opens the selector
    // instead of pressing Done.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && focusWidget() == m_dateButton) {
        m_dateButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProjectDialog::hideEvent(QHideEvent* event) {
    // Hidden is only emitted for hides the program makes; a hide sent by the window system does
    // not end WaitWhileVisible.
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT Hidden();
}

void ProjectDialog::closeEvent(QCloseEvent* event) {
    // The close is refused and turned into reject, so the window only hides and ReadRecord can
    // still read it.
    event->ignore();
    reject();
}

bool ProjectDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line in the notes instead of pressing Done.
    if (watched == m_notesText) {
        // The default moves back to Done as soon as the notes lose the focus.
        if (event->type() == QEvent::FocusIn)
            m_doneButton->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            m_doneButton->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- ProjectEditing ----

ProjectEditing::ProjectEditing(EditingContext& context) : m_context(context) {}

ProjectEditing::~ProjectEditing() = default;

// Open, wait, then finish, all in one call. If the dialog is gone by the time of the wait, the
// call goes straight to the finish.
void ProjectEditing::AddProject() {
    if (!OpenAddProject())
        return;
    if (m_dialog)
        m_dialog->WaitWhileVisible();
    FinishAddProject();
}

void ProjectEditing::EditProject(std::int32_t index, std::int32_t refreshFlag) {
    if (!OpenEditProject(index, refreshFlag))
        return;
    if (m_dialog)
        m_dialog->WaitWhileVisible();
    FinishEditProject();
}

// m_session holds no index, refresh flag 0, new, and stored ID 0.
bool ProjectEditing::OpenAddProject() {
    if (m_busy) {
        // One project at a time: bring the open dialog forward instead of adding a blank.
        if (m_dialog) {
            m_dialog->raise();
            m_dialog->activateWindow();
        }
        return false;
    }
    // The new project stays out of ProjectList until Done: no other save can write the
    // blank, and no reload of the list can be confused with it.
    ProjectRecord blank;
    blank.Weighting = WeightingUnknown; // a new bar says "?" until the weighting is known
    m_busy = true;
    m_session = {-1, 0, true, 0};
    ShowProjectDialog(blank, m_context.State.SubjectList);
    return true;
}

// Refused while a session is open or the index is outside the list. The record is copied, so the
// dialog fills from a snapshot of the entry.
bool ProjectEditing::OpenEditProject(std::int32_t index, std::int32_t refreshFlag) {
    const auto& projects = m_context.State.ProjectList;
    if (m_busy || index < 0 || static_cast<std::size_t>(index) >= projects.size())
        return false;
    m_busy = true;
    const ProjectRecord stored = projects[static_cast<std::size_t>(index)];
    m_session = {index, refreshFlag, false, stored.ID};
    ShowProjectDialog(stored, m_context.State.SubjectList);
    return true;
}

// Each session gets a new dialog, replacing any earlier one. The reminder box starts ticked unless
// the project's ID is in the switched-off set, and quick entry is enabled only for a new project.
void ProjectEditing::ShowProjectDialog(const ProjectRecord& project,
                                       const std::vector<SubjectRecord>& subjects) {
    m_dialog = std::make_unique<ProjectDialog>(m_context.State, m_context.Owner);
    if (m_dateSelector)
        m_dialog->SetDateSelector(m_dateSelector);
    m_dialog->SetSubjectConfirm(
        [this](const QString& typed) { return ConfirmTypedSubject(m_context, typed); });
    m_dialog->Fill(project, subjects,
                   !LoadSwitchedOff(m_context.State.DataFolder).contains(project.ID));
    if (m_session.IsNew)
        m_dialog->EnableQuickEntry();

    // m_shown is false only for this object's first showing. When the condition holds, the dialog
    // is handed to m_gameEntry, or to PlayHiddenGame, instead of being shown here.
    const bool game = HiddenGameCondition(project, TodayDayNumber(), m_shown);
    m_shown = true;
    if (!game) {
        m_dialog->show();
        return;
    }
    if (m_gameEntry)
        m_gameEntry(*m_dialog);
    else
        PlayHiddenGame(m_context, *m_dialog);
}

// The list may change while the dialog is open. The stored index is used while its ID still
// matches; otherwise the project is looked up by ID, and a negative result means it is gone.
std::int32_t ProjectEditing::CurrentIndex() const {
    const auto& projects = m_context.State.ProjectList;
    const auto index = m_session.Index;
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < projects.size();
    if (m_session.IsNew)
        return -1; // not in the list before Done
    if (inRange && projects[static_cast<std::size_t>(index)].ID == m_session.StoredID)
        return index;
    return FindProjectByID(m_context.State, m_session.StoredID);
}

// A visible dialog is read as nothing. The base record is the project's current entry, or a blank
// with the weighting unknown, and m_remind changes only when the dialog is read. The dialog is
// destroyed in every case.
std::optional<ProjectRecord> ProjectEditing::CloseDialog() {
    std::optional<ProjectRecord> edited;
    // A dialog still showing was not finished (the program is closing): nothing is read.
    if (m_dialog && m_dialog->isHidden()) {
        const std::int32_t index = CurrentIndex();
        ProjectRecord base;
        base.Weighting = WeightingUnknown;
        if (index >= 0)
            base = m_context.State.ProjectList[static_cast<std::size_t>(index)];
        edited = m_dialog->ReadRecord(base);
        m_remind = m_dialog->RemindChecked();
    }
    m_dialog.reset();
    return edited;
}

void ProjectEditing::RefreshAndSave() {
    if (m_context.RefreshDisplay)
        m_context.RefreshDisplay();
    if (const auto error = SaveProjects(m_context.State))
        m_context.Prompts.ShowMessage(QString::fromStdString(SaveProjectsErrorText(*error)),
                                      QStringLiteral("Error"), MessageIcon::Stop);
}

bool ProjectEditing::FinishEditProject() {
    if (!m_busy || m_session.IsNew)
        return false;
    const auto edited = CloseDialog();
    const std::int32_t index = CurrentIndex();
    const bool stored = edited && index >= 0;
    // DeliveryUndo is built before the list entry is replaced, with index -1 when nothing is
    // stored, and lives until the function returns.
    const DeliveryUndo deliveryUndo(m_context, stored ? index : -1, edited,
                                    m_session.RefreshFlag == 1);
    if (stored) {
        m_context.State.ProjectList[static_cast<std::size_t>(index)] = *edited;
        KeepReminderSwitch(m_context, *edited, m_remind);
    }
    m_busy = false;
    // Only refresh flag 1 refreshes and saves here; for other flags, refreshing and saving is left
    // to the caller.
    if (stored && m_session.RefreshFlag == 1)
        RefreshAndSave();
    return stored;
}

// The project joins the list only now. An empty name becomes "NoName", a due day of 0 becomes
// today, and the next project ID is taken for the new last index.
void ProjectEditing::FinishAddProject() {
    if (!m_busy || !m_session.IsNew)
        return;
    const auto edited = CloseDialog();
    m_busy = false;
    // Cancel marks the new project Delivered; a new project is never kept as Delivered.
    if (!edited || edited->Class == ProjectClass::Delivered)
        return;
    auto& projects = m_context.State.ProjectList;
    projects.push_back(*edited);
    ProjectRecord& project = projects.back();
    if (project.Title.empty())
        project.Title = "NoName";
    if (project.DueDate == 0)
        project.DueDate = TodayDayNumber();
    TakeNextProjectID(m_context.State, projects.size() - 1);
    // Runs after TakeNextProjectID, so the switch file records whatever ID the new entry holds by
    // then.
    KeepReminderSwitch(m_context, project, m_remind);
    RefreshAndSave();
}

} // namespace vm
