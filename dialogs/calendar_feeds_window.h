#pragma once

#include "dialogs/feeds_context.h"

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vm {

// "Calendar Feeds": the school calendars the student subscribed to, with their subject,
// last refresh and its result; a feed is added by its address and subject, removed, or
// every feed refreshed at once.
class CalendarFeedsWindow final : public QDialog {
    Q_OBJECT

public:
    explicit CalendarFeedsWindow(FeedsContext context, QWidget* parent = nullptr);

    // Reads the feed list and the subjects again and shows the window.
    void Display();
    // A refresh ended: the list shows its new time and result.
    void FeedFinished(const std::string& address);

    // The caption of the subject choice that makes one subject per course.
    static QString PerCourseCaption();

private:
    void FillList();
    void FillSubjects();
    void AddClicked();
    void RemoveClicked();
    void RefreshClicked();

    FeedsContext m_context;
    std::vector<FeedSettings> m_feeds;
    QTreeWidget* m_feedList = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QComboBox* m_subjectCombo = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QPushButton* m_doneButton = nullptr;
    QLabel* m_noFeedLabel = nullptr;
};

// The list's "Last refresh" column: "Never" before the first, else the local date and time.
QString LastRefreshText(std::int64_t unixSeconds);

} // namespace vm
