/*
 * A modeless dialog that lists the calendar feeds it gets through the FeedsContext callbacks and
 * lets the user add a feed by address and subject, remove the selected one, or refresh them all.
 * Each action calls its callback and then FillList, which asks ListFeeds again and rebuilds the
 * tree, keeping the same address selected. Display refills the subject choices and the list before
 * showing the window, and FeedFinished refills the list when a refresh ends. A button whose
 * callback is empty is disabled, and its handler checks the callback again before using it.
 */
#include "dialogs/calendar_feeds_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include "core/feeds/feed_address_check.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

// The window's size in the same twips as the form's rectangles: 7860 = 60 + 7740 + 60, the list's
// width plus its left margin on both sides.
constexpr int FeedsWidth = 7860;
constexpr int FeedsHeight = 4140;
const QString FeedsTitle = QStringLiteral("Calendar Feeds");

// The order must match the header labels set below, since items are filled and read by these
// indexes.
enum Column { AddressColumn, SubjectColumn, RefreshColumn, ResultColumn };

} // namespace

QString CalendarFeedsWindow::PerCourseCaption() {
    return QStringLiteral("One subject per course");
}

// Zero or a negative time counts as never refreshed; any other value is converted to local time
// and formatted in the system locale's short form.
QString LastRefreshText(std::int64_t unixSeconds) {
    if (unixSeconds <= 0)
        return QStringLiteral("Never");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(unixSeconds).toLocalTime();
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

CalendarFeedsWindow::CalendarFeedsWindow(FeedsContext context, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_context(std::move(context)) {
    SetUpModalDialog(*this, QStringLiteral("FeedsF"), FeedsTitle, FeedsWidth, FeedsHeight);
    // The window is shown with show() in Display, not exec(); this keeps it from blocking the
    // other windows.
    setModal(false);

    m_feedList = new QTreeWidget(this);
    m_feedList->setObjectName(QStringLiteral("FeedList"));
    m_feedList->setGeometry(TwipsRect(60, 60, 7740, 2400));
    m_feedList->setRootIsDecorated(false);
    m_feedList->setUniformRowHeights(true);
    m_feedList->setHeaderLabels({QStringLiteral("Address"), QStringLiteral("Subject"),
                                 QStringLiteral("Last refresh"), QStringLiteral("Result")});
    m_feedList->header()->resizeSection(AddressColumn, TwipsToPixels(3000));
    m_feedList->header()->resizeSection(SubjectColumn, TwipsToPixels(1800));
    m_feedList->header()->resizeSection(RefreshColumn, TwipsToPixels(1500));

    const TwipForm form(*this);
    form.Label("AddressLbl", QStringLiteral("Address:"), {60, 2580, 900, 285});
    m_addressEdit = form.Box("AddressTxt", {960, 2550, 6840, 315});
    form.Label("SubjectLbl", QStringLiteral("Subject:"), {60, 3000, 900, 285});
    m_subjectCombo = new QComboBox(this);
    m_subjectCombo->setObjectName(QStringLiteral("SubjectCmb"));
    m_subjectCombo->setGeometry(TwipsRect(960, 2970, 3300, 315));
    m_addButton = form.Button("AddBut", QStringLiteral("Add"), {4380, 2955, 1275, 375});
    m_noFeedLabel =
        form.Label("NoFeed", QStringLiteral("No feed is selected"), {60, 3660, 2355, 195});
    // Hidden until RemoveClicked finds no selected feed; any change of selection hides it again.
    m_noFeedLabel->hide();
    m_removeButton = form.Button("RemoveBut", QStringLiteral("Remove"), {2640, 3600, 1575, 375});
    m_refreshButton =
        form.Button("RefreshBut", QStringLiteral("Refresh Now"), {4320, 3600, 1695, 375});
    m_doneButton = form.Button("DoneBut", QStringLiteral("Done"), {6120, 3600, 1680, 375});
    m_doneButton->setDefault(true);

    // An empty std::function converts to false, so an action the context does not offer cannot be
    // started.
    m_addButton->setEnabled(static_cast<bool>(m_context.AddFeed));
    m_removeButton->setEnabled(static_cast<bool>(m_context.RemoveFeed));
    m_refreshButton->setEnabled(static_cast<bool>(m_context.RefreshAll));

    connect(m_addButton, &QPushButton::clicked, this, &CalendarFeedsWindow::AddClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &CalendarFeedsWindow::RemoveClicked);
    connect(m_refreshButton, &QPushButton::clicked, this, &CalendarFeedsWindow::RefreshClicked);
    // Done only hides the window, so it keeps its state until the next Display refills it.
    connect(m_doneButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_feedList, &QTreeWidget::itemSelectionChanged, m_noFeedLabel, &QWidget::hide);

    CentreOnScreen(*this, ScreenArea::Available);
}

void CalendarFeedsWindow::Display() {
    FillSubjects();
    FillList();
    show();
    raise();
    activateWindow();
}

void CalendarFeedsWindow::FeedFinished(const std::string& /*address*/) {
    // The refresher has written the feed's time and result into the list it keeps.
    FillList();
}

void CalendarFeedsWindow::FillList() {
    // With no ListFeeds callback the list is shown empty.
    m_feeds = m_context.ListFeeds ? m_context.ListFeeds() : std::vector<FeedSettings>{};
    // The current address is taken before clear() deletes the items; it is matched again by text
    // below, and if that feed is gone no item becomes current.
    const QString selected = m_feedList->currentItem() != nullptr
                                 ? m_feedList->currentItem()->text(AddressColumn)
                                 : QString();
    m_feedList->clear();
    for (const FeedSettings& feed : m_feeds) {
        auto* item = new QTreeWidgetItem(m_feedList);
        item->setText(AddressColumn, QString::fromStdString(feed.Address));
        // A per-course feed shows the caption instead of its Subject, which AddClicked leaves
        // empty for it.
        item->setText(SubjectColumn,
                      feed.PerCourse ? PerCourseCaption() : QString::fromStdString(feed.Subject));
        item->setText(RefreshColumn, LastRefreshText(feed.LastRefresh));
        item->setText(ResultColumn, QString::fromStdString(feed.LastResult));
        // The tooltips carry the full text of the two columns most likely to be cut short.
        item->setToolTip(AddressColumn, item->text(AddressColumn));
        item->setToolTip(ResultColumn, item->text(ResultColumn));
        if (!selected.isEmpty() && item->text(AddressColumn) == selected)
            m_feedList->setCurrentItem(item);
    }
}

void CalendarFeedsWindow::FillSubjects() {
    // The choice is kept across the refill by its text; if that name is no longer offered, index
    // 0, the per-course caption, is chosen.
    const QString chosen = m_subjectCombo->currentText();
    m_subjectCombo->clear();
    m_subjectCombo->addItem(PerCourseCaption());
    if (m_context.SubjectNames) {
        for (const std::string& name : m_context.SubjectNames())
            m_subjectCombo->addItem(QString::fromStdString(name));
    }
    const int again = m_subjectCombo->findText(chosen, Qt::MatchExactly);
    m_subjectCombo->setCurrentIndex(again >= 0 ? again : 0);
}

void CalendarFeedsWindow::AddClicked() {
    if (!m_context.AddFeed)
        return;
    // The duplicate test and the new feed both use the Address that CheckFeedAddress returns, not
    // the typed text; a non-empty Problem stops the add.
    const FeedAddressCheck check = CheckFeedAddress(m_addressEdit->text().toStdString());
    if (!check.Problem.empty()) {
        m_context.Prompts->ShowMessage(QString::fromStdString(check.Problem), FeedsTitle,
                                       MessageIcon::Exclamation);
        return;
    }
    // The list is fetched again rather than taken from m_feeds, so it is compared with the
    // context's feeds as they are now.
    for (const FeedSettings& feed :
         m_context.ListFeeds ? m_context.ListFeeds() : std::vector<FeedSettings>{}) {
        if (feed.Address == check.Address) {
            m_context.Prompts->ShowMessage(
                QStringLiteral("That calendar feed is already in the list."), FeedsTitle,
                MessageIcon::Exclamation);
            return;
        }
    }
    FeedSettings feed;
    feed.Address = check.Address;
    // Index 0 is the per-course caption; -1, an empty combo, also counts as per course.
    feed.PerCourse = m_subjectCombo->currentIndex() <= 0;
    if (!feed.PerCourse)
        feed.Subject = m_subjectCombo->currentText().toStdString();
    // AddFeed returns an error text when it fails. The list is refilled either way, but the
    // address box is cleared only on success, so a failed address stays for editing.
    if (const auto failed = m_context.AddFeed(feed)) {
        m_context.Prompts->ShowMessage(QString::fromStdString(*failed), QStringLiteral("Error"),
                                       MessageIcon::Stop);
        FillList();
        return;
    }
    m_addressEdit->clear();
    FillList();
}

void CalendarFeedsWindow::RemoveClicked() {
    QTreeWidgetItem* item = m_feedList->currentItem();
    // A current item can exist without being selected, so both are required; a missing callback
    // also shows the notice.
    if (!m_context.RemoveFeed || item == nullptr || !item->isSelected()) {
        m_noFeedLabel->show();
        return;
    }
    const QString address = item->text(AddressColumn);
    // Answering No leaves the list unchanged.
    if (!m_context.Prompts->AskYesNo(
            QStringLiteral("Remove the calendar feed ") + address +
                QStringLiteral("? The projects it brought stay in your list."),
            QStringLiteral("Remove Feed?"), MessageIcon::Question))
        return;
    // The list is refilled whether or not the removal failed.
    if (const auto failed = m_context.RemoveFeed(address.toStdString()))
        m_context.Prompts->ShowMessage(QString::fromStdString(*failed), QStringLiteral("Error"),
                                       MessageIcon::Stop);
    FillList();
}

void CalendarFeedsWindow::RefreshClicked() {
    // FeedFinished refills the list again as each refresh ends.
    if (m_context.RefreshAll)
        m_context.RefreshAll();
    FillList();
}

} // namespace vm
