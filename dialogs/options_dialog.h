#pragma once

#include <QDialog>
#include <QStyle>
#include <vector>

#include "dialogs/options_rules.h"

class QFrame;
class QPushButton;

namespace vm {

struct OptionsContext;
class FeedOptionsPage;
class OptionsCategoryTile;
class KeyboardOptionsPage;
class OptionsGeneralPage;
class OptionsViewPage;
class ReminderOptionsPage;
class ServerOptionsPage;

// "Options": the preferences, one page at a time, chosen by the category tiles on the left.
// The program keeps one and shows it without waiting; OK stores everything and writes the
// settings files, Cancel stores nothing but keeps what a click changed at once.
class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    // The pages in the order of their tiles.
    enum Page {
        ViewPage = 0,
        GeneralPage = 1,
        RemindersPage = 2,
        KeyboardPage = 3,
        FeedsPage = 4,
        ServerPage = 5
    };

    explicit OptionsDialog(OptionsContext& context, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The menu's " Options...": fills the dialog from the settings and shows it on the page
    // shown last (an open dialog is only raised).
    void ShowOptions();
    // Fills every page from the settings.
    void Fill();

    // A page beyond the last shows the first.
    void ShowPage(int page);
    int ShownPage() const { return m_shownPage; }

    OptionsViewPage& View() { return *m_viewPage; }
    OptionsGeneralPage& General() { return *m_generalPage; }
    KeyboardOptionsPage& Keyboard() { return *m_keyboardPage; }

    // The controls of every page as plain values.
    OptionsFields ReadFields() const;
    // OK.
    void ApplyOptions();
    // A synchronisation with the calendar server ended: its page shows the result.
    void ServerResultChanged();
    ServerOptionsPage& Server() { return *m_serverPage; }

    void reject() override; // Escape closes like Cancel

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Puts page on the dialog under a new tile; returns the page's number.
    int AddPage(QWidget* page, const QString& caption, QStyle::StandardPixmap icon);
    void ReportError(const FileError& error);

    OptionsContext& m_context;

    QFrame* m_tilePanel = nullptr;
    std::vector<OptionsCategoryTile*> m_tiles;
    std::vector<QWidget*> m_pages;
    OptionsViewPage* m_viewPage = nullptr;
    OptionsGeneralPage* m_generalPage = nullptr;
    ReminderOptionsPage* m_reminderPage = nullptr;
    FeedOptionsPage* m_feedPage = nullptr;
    KeyboardOptionsPage* m_keyboardPage = nullptr;
    ServerOptionsPage* m_serverPage = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    bool m_oked = false;
    bool m_barsTouched = false;
    int m_shownPage = ViewPage;
    int m_rememberedPage = ViewPage;
};

} // namespace vm
