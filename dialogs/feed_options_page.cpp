/*
 * Builds the options page's two groups in twips: a feeds group with a status line and a button to
 * the feeds window, and an export group with its own button. Each button calls its Commands entry
 * and is disabled when that entry is unset, so the click lambdas are not reached with an empty
 * function. Fill asks ListFeeds for the list and writes StatusText's summary into the status line.
 */
#include "dialogs/feed_options_page.h"

#include "platform/twip_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <utility>

namespace vm {

namespace {

// A feed by its server's name: a learning system's feed address carries the student's
// private key in its path or query, which has no place on a page anyone may look at.
QString FeedName(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    // An address without a host, or one QUrl cannot parse into one, is named only "a feed".
    return url.host().isEmpty() ? QStringLiteral("a feed") : url.host();
}

} // namespace

FeedOptionsPage::FeedOptionsPage(Commands commands, QWidget* parent)
    : QWidget(parent), m_commands(std::move(commands)) {
    const TwipForm form(*this);
    QGroupBox* group = form.Group({}, QStringLiteral("Calendar Feeds"), {0, 0, 4695, 2625});
    const TwipForm inside(*group);
    inside
        .Label({},
               QStringLiteral("Your school's learning system can publish your due dates as a "
                              "calendar feed. Subscribe to it once, and its deadlines arrive "
                              "as projects and stay current."),
               {120, 270, 4455, 690})
        ->setWordWrap(true);
    m_statusLabel = inside.Label("FeedStatusLabel", {}, {120, 1050, 4455, 690});
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_feedsButton = inside.PlainButton("FeedsButton", QStringLiteral("Calendar Feeds..."),
                                       {120, 1875, 2100, 375});
    connect(m_feedsButton, &QPushButton::clicked, this, [this] { m_commands.ShowCalendarFeeds(); });
    m_feedsButton->setEnabled(static_cast<bool>(m_commands.ShowCalendarFeeds));

    QGroupBox* exportGroup =
        form.Group({}, QStringLiteral("Calendar Export"), {0, 2700, 4695, 1650});
    const TwipForm exportForm(*exportGroup);
    exportForm
        .Label({},
               QStringLiteral("Put your open projects on your phone's or another "
                              "program's calendar: an iCalendar file every calendar reads."),
               {120, 270, 4455, 690})
        ->setWordWrap(true);
    m_exportButton = exportForm.PlainButton(
        "ExportCalendarButton", QStringLiteral("Export Calendar File..."), {120, 1080, 2100, 375});
    connect(m_exportButton, &QPushButton::clicked, this, [this] { m_commands.ExportCalendar(); });
    m_exportButton->setEnabled(static_cast<bool>(m_commands.ExportCalendar));
}

void FeedOptionsPage::Fill() {
    // With no ListFeeds the status line is emptied.
    m_statusLabel->setText(m_commands.ListFeeds ? StatusText(m_commands.ListFeeds()) : QString());
}

QString FeedOptionsPage::StatusText(const std::vector<FeedSettings>& feeds) {
    if (feeds.empty())
        return QStringLiteral("No calendar feeds yet.");
    QStringList failed;
    qsizetype waiting = 0;
    for (const FeedSettings& feed : feeds) {
        // A LastRefresh of 0 counts as waiting, whatever LastResult holds, so only feeds that have
        // been refreshed can be listed as failed.
        if (feed.LastRefresh == 0)
            ++waiting;
        else if (feed.LastResult != FeedRefreshedResult)
            failed << FeedName(feed.Address) + QStringLiteral(": ") +
                          QString::fromStdString(feed.LastResult);
    }
    QString text =
        feeds.size() == 1 ? QStringLiteral("1 feed") : QStringLiteral("%1 feeds").arg(feeds.size());
    // With nothing waiting or failed, the text ends here as "1 feed, refreshed." or "2 feeds, all
    // refreshed."
    if (failed.isEmpty() && waiting == 0)
        return text + (feeds.size() == 1 ? QStringLiteral(", refreshed.")
                                         : QStringLiteral(", all refreshed."));
    if (waiting > 0)
        text += QStringLiteral(", %1 not refreshed yet").arg(waiting);
    // For 3 feeds, one never refreshed and one failed, the text reads "3 feeds, 1 not refreshed
    // yet. The last refresh failed for host: reason", followed by a stop unless the reason ends
    // with one.
    if (!failed.isEmpty())
        text +=
            QStringLiteral(". The last refresh failed for ") + failed.join(QStringLiteral("; "));
    // A failure's reason is a sentence of its own and may end the text with its own stop.
    const bool stopped = text.endsWith(u'.') || text.endsWith(u'?') || text.endsWith(u')');
    return stopped ? text : text + QStringLiteral(".");
}

} // namespace vm
