#pragma once

#include "core/feeds/feed_files.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace vm {

// The calendars' page of the options: what the feeds are doing, and the way to the feeds
// window and to the calendar export. The feeds keep their own file, so nothing here waits
// for OK.
class FeedOptionsPage final : public QWidget {
    Q_OBJECT

public:
    struct Commands {
        std::function<std::vector<FeedSettings>()> ListFeeds;
        std::function<void()> ShowCalendarFeeds;
        std::function<void()> ExportCalendar;
    };

    explicit FeedOptionsPage(Commands commands, QWidget* parent = nullptr);

    // Reads the feed list again for the status line.
    void Fill();

    // "No calendar feeds yet.", "2 feeds, all refreshed.", or which failed (by server) and why.
    static QString StatusText(const std::vector<FeedSettings>& feeds);

private:
    Commands m_commands;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_feedsButton = nullptr;
    QPushButton* m_exportButton = nullptr;
};

} // namespace vm
