#include "app/program.h"
#include "app/program_windows.h"
#include "app/startup.h"
#include "core/dates/day_number.h"
#include "dialogs/history_window.h"
#include "dialogs/subject_manager.h"
#include "display/list_display.h"
#include "display/project_bar.h"
#include "tests/support/program_on_drive.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTextDocument>
#include <QToolTip>
#include <string>
#include <vector>

namespace vm {
namespace {

// Markup as a transfer file from someone else could carry it, in every stored text.
const QString HostileNotes = QStringLiteral("<img src=x.png><h1>PWNED</h1>");
const QString HostileTitle = QStringLiteral("<b>Bold</b>Title");
const QString HostileSubject = QStringLiteral("<i>Ital</i>Subject");

// What the user reads of a text shown in that format: markup is taken for markup only
// where the widget would take it so.
QString Rendered(const QString& text, Qt::TextFormat format) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

struct Shown {
    std::string Where;
    QString Text;
};

// The program's windows over a store whose every text is markup.
class StoredTextTest : public ::testing::Test, protected test::ProgramOnDrive {
protected:
    StoredTextTest() {
        const std::string today = std::to_string(TodayDayNumber());
        const std::string later = std::to_string(TodayDayNumber() + 9);
        const std::string subject = HostileSubject.toStdString();
        const std::string title = HostileTitle.toStdString();
        const std::string notes = HostileNotes.toStdString();
        store.Write("Subjects.txt", "\"" + subject + "\",255\r\n\"History\",65280\r\n");
        store.Write("Projects.txt", " 4 \r\n1,\"" + title + "\",\"" + subject + "\"," + today +
                                        ",1,-1,\"" + notes + "\"\r\n2,\"Essay\",\"History\"," +
                                        later + ",3,25,\"" + notes + "\"\r\n");
        store.Write("Completed.txt", "3,\"" + title + "\",\"" + subject + "\"," + today +
                                         ",4,-1,\"" + notes + "\"\r\n");
        program.State.DataDrive = "E:";
        program.State.DataFolder = store.Folder();
        windows = std::make_unique<ProgramWindows>(program);
        LoadDataStore(program, false);
    }

    // The tips of every bar's title and time left, as the bars show them to a hovering mouse.
    void ReadBarTips(const std::string& view) {
        for (const auto& bar : windows->Display().Bars()) {
            if (!bar || bar->Closed())
                continue;
            for (const QRect& region : {ProjectBar::TitleRect(), ProjectBar::DaysRect()}) {
                QToolTip::hideText();
                const QPoint at = region.center();
                QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
                QApplication::sendEvent(bar.data(), &help);
                if (QToolTip::isVisible())
                    shown.push_back({view + " bar tip", Rendered(QToolTip::text(), Qt::AutoText)});
            }
        }
        QToolTip::hideText();
    }

    // Every label, tip, list and window title of the program's open windows.
    void ReadWindows(const std::string& view) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.push_back(window);
            for (QWidget* widget : widgets) {
                const std::string where = view + " " + window->objectName().toStdString() + "/" +
                                          widget->objectName().toStdString();
                if (!widget->toolTip().isEmpty())
                    shown.push_back({where + " tip", Rendered(widget->toolTip(), Qt::AutoText)});
                if (const auto* label = qobject_cast<QLabel*>(widget))
                    shown.push_back({where, Rendered(label->text(), label->textFormat())});
                if (const auto* list = qobject_cast<QListWidget*>(widget))
                    for (int row = 0; row < list->count(); ++row)
                        shown.push_back({where, list->item(row)->text()});
                if (const auto* combo = qobject_cast<QComboBox*>(widget))
                    for (int row = 0; row < combo->count(); ++row)
                        shown.push_back({where, combo->itemText(row)});
            }
        }
    }

    std::unique_ptr<ProgramWindows> windows;
    std::vector<Shown> shown;
};

// Wherever a stored text shows, it reads as it was typed: markup in it is neither drawn nor
// followed (no image loaded, no heading).
TEST_F(StoredTextTest, EveryWindowShowsStoredMarkupAsText) {
    RefreshDisplay(program);
    ReadBarTips("list");
    ReadWindows("list");

    program.State.ViewMode = ViewMode::DueDates;
    RefreshDisplay(program);
    ReadBarTips("map");
    ReadWindows("map");

    ASSERT_TRUE(windows->History().Display());
    // Filled as the menu's command fills it, and shown without waiting for the user.
    ASSERT_TRUE(windows->SubjectWindow().Open());
    windows->SubjectWindow().show();
    windows->ShowCalendar();
    ReadWindows("dialogs");

    int notesTips = 0;
    int subjectTexts = 0;
    for (const Shown& text : shown) {
        if (text.Text.contains(QStringLiteral("PWNED"))) {
            EXPECT_TRUE(text.Text.contains(HostileNotes))
                << text.Where << ": " << text.Text.toStdString();
        }
        if (text.Text.contains(QStringLiteral("Bold"))) {
            EXPECT_TRUE(text.Text.contains(HostileTitle))
                << text.Where << ": " << text.Text.toStdString();
        }
        if (text.Text.contains(QStringLiteral("Ital"))) {
            EXPECT_TRUE(text.Text.contains(HostileSubject))
                << text.Where << ": " << text.Text.toStdString();
        }
        notesTips += text.Text == HostileNotes ? 1 : 0;
        subjectTexts += text.Text.contains(HostileSubject) ? 1 : 0;
    }
    // The walk saw the texts: both bars' notes in both views, the subject in the lists.
    EXPECT_GE(notesTips, 4);
    EXPECT_GE(subjectTexts, 2);
}

} // namespace
} // namespace vm
