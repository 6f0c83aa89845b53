/*
 * Shows the program's preferences as six pages, each reached through a tile in a strip on the
 * left, and writes them back when OK is pressed. ShowOptions fills every page from the shared
 * AppState in m_context and shows the dialog without blocking. ApplyOptions checks the reminder
 * time and the shortcut first. It then hands each page's values to the state, the context's
 * callbacks and the settings files, and closes. Closing only hides the dialog, so one object
 * serves every opening, and closeEvent learns from m_oked whether OK or a cancel closed it. Each
 * optional callback of the context is tested before it is called.
 */
#include "dialogs/options_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cstdint>
#include <functional>

#include "core/store/backup_store_record.h"
#include "core/store/settings_file.h"
#include "dialogs/feed_options_page.h"
#include "dialogs/keyboard_options_page.h"
#include "dialogs/options_context.h"
#include "dialogs/options_general_page.h"
#include "dialogs/options_view_page.h"
#include "dialogs/reminder_options_page.h"
#include "dialogs/server_options_page.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

// A category tile on the dialog's left: a picture over a caption; a click anywhere on it
// shows its page, and so do Space and Enter while it has the focus, shown by a dotted frame.
class OptionsCategoryTile final : public QWidget {
public:
    OptionsCategoryTile(int index, const QString& caption, QStyle::StandardPixmap icon,
                        QWidget* parent)
        : QWidget(parent) {
        // The index in the names keeps the object name of each tile and of each of its labels
        // distinct.
        setObjectName(QStringLiteral("CatFrame") + QString::number(index));
        setAutoFillBackground(true);
        // StrongFocus lets Tab and a click give the tile the focus, which keyPressEvent and the
        // dotted frame both need.
        setFocusPolicy(Qt::StrongFocus);
        const TwipForm form(*this);
        // Both labels span the full tile width of 1605. The picture takes the band from 90 to 630
        // and the caption the band from 675 to 930, so the caption sits under the picture.
        QLabel* image =
            form.Label(QStringLiteral("CatImg") + QString::number(index), {}, {0, 90, 1605, 540});
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        form.Label(QStringLiteral("CatLbl") + QString::number(index), caption, {0, 675, 1605, 255})
            ->setAlignment(Qt::AlignCenter);
    }

    // Empty until AddPage sets it; the mouse and key handlers test it, so a tile without it does
    // nothing.
    std::function<void()> Clicked;

    // The chosen tile ends at 60 + 1620 = 1680, the left edge of the pages, so it meets its page.
    // An unchosen one ends at 60 + 1605 = 1665, leaving 15 twips of the strip's shadow colour
    // before the pages. Only the width changes.
    void SetChosen(bool chosen) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, chosen ? ButtonFaceColour() : ButtonShadowColour());
        setPalette(colours);
        resize(TwipsToPixels(chosen ? 1620 : 1605), height());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Fires only if the pointer is still over the tile at release, so pressing and then
        // dragging off the tile chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            Clicked)
            Clicked();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // These keys are used up here. Any other key, or these keys on a tile without Clicked,
        // goes to QWidget, which leaves it to the dialog, so Escape still reaches it.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && Clicked) {
            Clicked();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        // The frame is drawn over what the base painted, only while the tile has the focus, inset
        // a few pixels inside the tile's edge.
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // Repaints so the frame appears with the focus rather than at some later repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
};

namespace {

// The tiles stand one under the other in the strip; the strip runs the dialog's height and
// holds seven.
constexpr std::int32_t TileLeft = 60;
// Tile i's top is TileTop + TileStep * i, and TileStep is TileHeight plus a 15-twip gap: tile 5
// spans 5160 to 6165.
constexpr std::int32_t TileTop = 60;
constexpr std::int32_t TileWidth = 1605;
constexpr std::int32_t TileHeight = 1005;
constexpr std::int32_t TileStep = 1020;
// Every page takes this place. It starts at 1680, where the strip ends, and is 4695 wide, ending
// 60 before the dialog's 6435. It ends at 7560, above the buttons at 7620.
constexpr TwipRect PagePlace = {1680, 60, 4695, 7500};

} // namespace

// With no parent given, the dialog takes the context's Owner.
OptionsDialog::OptionsDialog(OptionsContext& context, QWidget* parent)
    : QDialog(parent != nullptr ? parent : context.Owner, FixedDialogFlags(DialogBox::CloseBox)),
      m_context(context) {
    SetUpModalDialog(*this, QStringLiteral("OptionsF"), QStringLiteral("Options"), 6435, 8070);
    // Modeless: ShowOptions uses show(), which returns at once, and the rest of the program stays
    // usable while the dialog is open.
    setModal(false);

    const TwipForm form(*this);
    // In the shadow colour, as the unchosen tile: the chosen one, in the page's colour and a
    // little wider, reads as a tab joined to its page.
    m_tilePanel = form.Panel({}, ButtonShadowColour(), {0, 0, 1680, 8070});

    // The order of the AddPage calls numbers the pages 0 to 5, and these numbers must match the
    // Page enum, because ApplyOptions opens RemindersPage and KeyboardPage by them.
    m_viewPage = new OptionsViewPage(context, this);
    AddPage(m_viewPage, QStringLiteral("View"), QStyle::SP_DesktopIcon);
    m_generalPage = new OptionsGeneralPage(context, this);
    AddPage(m_generalPage, QStringLiteral("General"), QStyle::SP_ComputerIcon);
    m_reminderPage = new ReminderOptionsPage(this);
    AddPage(m_reminderPage, QStringLiteral("Reminders"), QStyle::SP_MessageBoxInformation);
    m_keyboardPage = new KeyboardOptionsPage(this);
    AddPage(m_keyboardPage, QStringLiteral("Keyboard"), QStyle::SP_CommandLink);
    m_feedPage = new FeedOptionsPage(
        {context.ListFeeds, context.ShowCalendarFeeds, context.ExportCalendar}, this);
    AddPage(m_feedPage, QStringLiteral("Calendar Feeds"), QStyle::SP_FileDialogDetailedView);
    m_serverPage = new ServerOptionsPage(context.Server, this);
    AddPage(m_serverPage, QStringLiteral("Calendar Server"), QStyle::SP_DriveNetIcon);

    m_okButton = form.Button("OKBut", QStringLiteral("OK"), {3660, 7620, 1275, 375});
    m_okButton->setAutoDefault(true);
    // OK is the default button, so Enter presses it unless the focused widget, such as a tile,
    // uses the key itself.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::ApplyOptions);
    m_cancelButton = form.Button("CancelBut", QStringLiteral("Cancel"), {5040, 7620, 1275, 375});
    // Cancel never becomes the default when it takes the focus, so Enter keeps pressing OK.
    m_cancelButton->setAutoDefault(false);
    // Cancel only closes; closeEvent, seeing m_oked false, treats it as a cancel.
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);

    ShowPage(ViewPage);
}

OptionsDialog::~OptionsDialog() = default;

int OptionsDialog::AddPage(QWidget* page, const QString& caption, QStyle::StandardPixmap icon) {
    // The index is the page count before the push, so tile and page share it. m_tiles and m_pages
    // grow together here, which ShowPage's loop relies on.
    const int index = static_cast<int>(m_pages.size());
    auto* tile = new OptionsCategoryTile(index, caption, icon, m_tilePanel);
    PlaceInTwips(*tile, TileLeft, TileTop + TileStep * index, TileWidth, TileHeight);
    // The index is captured by value, so each tile opens its own page.
    tile->Clicked = [this, index] {
        ShowPage(index);
    };
    m_tiles.push_back(tile);

    // Reparenting leaves the page hidden; ShowPage decides which page is seen.
    page->setParent(this);
    page->setObjectName(QStringLiteral("Backings") + QString::number(index));
    PlaceInTwips(*page, PagePlace.Left, PagePlace.Top, PagePlace.Width, PagePlace.Height);
    m_pages.push_back(page);
    return index;
}

void OptionsDialog::ShowOptions() {
    // An open dialog is only brought forward and is not filled again, so edits not yet applied
    // stay.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    Fill();
    CentreOnScreen(*this, ScreenArea::Available);
    // Pending events first, so that a click that opened the dialog is done with.
    QApplication::processEvents();
    show();
    // The drive watch starts only once the dialog is shown; closeEvent stops it through
    // BeginClosing.
    m_generalPage->StartWatchingDrives();
}

void OptionsDialog::Fill() {
    const AppState& state = m_context.State;
    // The start-up box shows whether the log-in entry exists now, not a stored setting; without
    // StartupEntryExists it reads as unticked.
    const bool startAtLogIn = m_context.StartupEntryExists && m_context.StartupEntryExists();
    const OptionsFields fields = FieldsFromSettings(state, m_generalPage->Update(), startAtLogIn);
    // Both flags start clear for each opening. ApplyOptions and the view page set them, and
    // closeEvent reads them.
    m_oked = false;
    m_barsTouched = false;
    m_generalPage->Fill(fields, state.Settings.BackupDrive);
    m_viewPage->Fill(fields);
    // Without its callback, a page keeps whatever it showed before.
    if (m_context.ReminderSettingsOf)
        m_reminderPage->Fill(m_context.ReminderSettingsOf());
    m_feedPage->Fill();
    if (m_context.AddProjectShortcutOf)
        m_keyboardPage->Fill(m_context.AddProjectShortcutOf(),
                             m_context.AddProjectShortcutProblem
                                 ? m_context.AddProjectShortcutProblem()
                                 : QString());
    m_serverPage->Fill();
    // Reopens on the page that was showing when the dialog was last cancelled. An OK leaves the
    // remembered page as it was, so without any earlier cancel the dialog opens on View.
    ShowPage(m_rememberedPage);
}

void OptionsDialog::ShowPage(int page) {
    // Any number outside the pages' numbers, negative ones too, shows View: ShowPage(-1) and
    // ShowPage(9) both do. The loop sets every tile and page, so one page is visible afterwards.
    m_shownPage = page >= 0 && page < static_cast<int>(m_pages.size()) ? page : ViewPage;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const bool shown = static_cast<int>(i) == m_shownPage;
        m_tiles[i]->SetChosen(shown);
        m_pages[i]->setVisible(shown);
    }
}

OptionsFields OptionsDialog::ReadFields() const {
    // Only the General and View pages go into the fields; ApplyOptions reads the reminder,
    // keyboard and server pages separately.
    OptionsFields fields;
    m_generalPage->Read(fields);
    m_viewPage->Read(fields);
    return fields;
}

void OptionsDialog::ReportError(const FileError& error) {
    // Reporting does not stop ApplyOptions; the steps after the failed one still run.
    if (m_context.ShowErrorMessage)
        m_context.ShowErrorMessage(error);
    else
        m_context.Prompts.ShowMessage(QString::fromStdString(ErrorDetails(error)),
                                      QStringLiteral("Error"), MessageIcon::Stop);
}

void OptionsDialog::ApplyOptions() {
    AppState& state = m_context.State;
    // A time of day that cannot be read keeps the dialog open on its page.
    if (const auto problem = m_reminderPage->TimeProblem()) {
        ShowPage(RemindersPage);
        m_context.Prompts.ShowMessage(*problem, QStringLiteral("Options"),
                                      MessageIcon::Exclamation);
        // Returning before m_oked is set means a later close still counts as a cancel.
        return;
    }
    // A shortcut another program holds keeps the dialog open on its page, saying so.
    if (m_context.ApplyAddProjectShortcut) {
        const QString shortcut = m_keyboardPage->Read();
        // The shortcut is applied again if it differs from the current one, if the current one
        // cannot be asked, or if the last attempt left a problem. An unchanged shortcut with no
        // problem is left alone.
        const bool changed = !m_context.AddProjectShortcutOf ||
                             shortcut != m_context.AddProjectShortcutOf() ||
                             (m_context.AddProjectShortcutProblem &&
                              !m_context.AddProjectShortcutProblem().isEmpty());
        if (changed) {
            const QString problem = m_context.ApplyAddProjectShortcut(shortcut);
            if (!problem.isEmpty()) {
                m_keyboardPage->ShowProblem(problem);
                ShowPage(KeyboardPage);
                return;
            }
        }
    }
    // From here on, failures are reported and the steps go on; only the two checks above keep the
    // dialog open.
    if (m_context.ApplyReminderSettings) {
        if (const auto error = m_context.ApplyReminderSettings(m_reminderPage->Read()))
            ReportError(*error);
    }
    if (const auto error = m_serverPage->Apply())
        ReportError(*error);
    // Set before close() so that closeEvent treats this closing as OK.
    m_oked = true;
    // A tick now copies the drive list's current choice into the chosen letter that ReadFields
    // takes, even if the timer has not ticked since the last pick.
    m_generalPage->DriveTimerTicked();
    const OptionsFields fields = ReadFields();

    UpdateSettings& update = m_generalPage->Update();
    // The update settings are saved only when ApplyUpdateFields reports a change, and through the
    // context's own saver when one is set.
    if (ApplyUpdateFields(fields, m_generalPage->FilledAddress(), update)) {
        if (m_context.SaveUpdateSettings) {
            m_context.SaveUpdateSettings();
        } else if (const auto error = SaveUpdateSettings(state.DataFolder, update)) {
            ReportError(*error);
        }
    }

    // A copy taken before the fields are applied, so that ChangesTheBars has something to compare
    // with.
    const Settings before = state.Settings;
    ApplySettingsFields(fields, state);
    // The time texts and the flashing are drawn by the bars: a new format, threshold or
    // flash setting shows at once rather than at the next rebuild.
    if (ChangesTheBars(before, state.Settings))
        m_barsTouched = true;

    const bool entryExists = m_context.StartupEntryExists && m_context.StartupEntryExists();
    // The log-in entry is created or removed only when the box differs from whether the entry
    // exists, and only if the matching callback is set.
    if (fields.StartAtLogIn && !entryExists && m_context.CreateStartupEntry)
        m_context.CreateStartupEntry();
    else if (!fields.StartAtLogIn && entryExists && m_context.RemoveStartupEntry)
        m_context.RemoveStartupEntry();

    // SlideProjects set to 1 starts the list wait; any other value returns the list.
    if (state.Settings.SlideProjects == 1) {
        if (m_context.StartListWait)
            m_context.StartListWait();
    } else if (m_context.ReturnList) {
        m_context.ReturnList();
    }

    ApplyProxyFields(fields, state.Proxy);
    if (const auto error = SaveProxySettings(state.DataFolder, state.Proxy))
        ReportError(*error);

    // Both settings files are written, and each error is reported on its own.
    for (const SettingsFile file : {SettingsFile::Local, SettingsFile::Portable})
        if (const auto error = SaveSettings(state, file))
            ReportError(*error);
    // Choosing the backup drive takes the stick now under it, even under the same letter.
    if (m_generalPage->DrivePicked())
        ForgetBackupStoreRecord(state.DataFolder);

    close();
}

void OptionsDialog::reject() {
    // Escape goes through close() and closeEvent like Cancel, rather than through QDialog's
    // reject.
    close();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // Before hiding, the general page stops its drive timer and, on a cancel, takes back the
    // update address.
    m_generalPage->BeginClosing(!m_oked);
    m_viewPage->BeginClosing();
    // Only a cancel records the page, so the next Fill reopens there.
    if (!m_oked)
        m_rememberedPage = m_shownPage;
    // Only once: the list is rebuilt by the first close.
    const bool refresh = m_barsTouched || m_viewPage->TouchedTheBars();
    m_barsTouched = false;
    m_viewPage->ForgetBarTouches();
    // Cleared so that a later close without OK counts as a cancel.
    m_oked = false;
    // QDialog's own close would call reject() again; the dialog is only hidden and kept.
    event->accept();
    hide();
    if (refresh && m_context.RefreshDisplay)
        m_context.RefreshDisplay();
}

void OptionsDialog::ServerResultChanged() {
    m_serverPage->ShowResult();
}

} // namespace vm
