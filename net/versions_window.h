#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/update/update_info.h"
#include "core/update/update_settings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vm {

// "Check For Updates?": asks once how the program should look for updates. Its texts name
// updateDays, the period between checks that the settings hold.
class UpdateModeDialog final : public QDialog {
    Q_OBJECT

public:
    explicit UpdateModeDialog(std::int32_t updateDays = UpdateSettings{}.UpdateDays,
                              QWidget* parent = nullptr);

    // The UpdateMode of the selected option: 0 never, 1 after asking, 2 automatically.
    int SelectedMode() const;

public Q_SLOTS:
    // The window has no control box: only OK closes it.
    void reject() override;

private:
    std::array<QRadioButton*, 3> m_optUpdate{};
};

// "Update Available": Update Now (2), View Available Versions (1) or Do Nothing (0).
class UpdatePrompt final : public QDialog {
    Q_OBJECT

public:
    explicit UpdatePrompt(QWidget* parent = nullptr);

    // Everything Display does before it waits.
    void Prepare(const QString& versionText);
    // Shows the newer version's title and waits for an answer.
    void Display(const QString& versionText);
    int Value() const { return m_value; }

private:
    QLabel* m_lblWelcome = nullptr;
    std::array<QPushButton*, 3> m_cmdUpdate{};

    void Choose(int index);

    int m_value = 0;
};

// picMenu of the version list: one row of 300 twips per shown item, the selected one white.
class VersionMenu final : public QWidget {
    Q_OBJECT

public:
    explicit VersionMenu(QWidget* parent = nullptr);

    void SetRows(std::vector<QString> titles, int selectedRow);
    std::function<void(int yTwips)> MouseReleased;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QString> m_titles;
    int m_selected = -1;
};

// "Versions Available": the items of the update information, one selected at a time.
class VersionsWindow final : public QWidget {
    Q_OBJECT

public:
    // install fetches and installs a version of this program; openLink opens other items'
    // addresses in the browser.
    VersionsWindow(std::function<void(const UpdateItem& item)> install,
                   std::function<void(const QString& url)> openLink, QWidget* parent = nullptr);

    // Keeps the list, selects bestItem (or the first shown item when it is not shown) and
    // shows the window.
    void Display(std::vector<UpdateItem> items, int bestItem, bool includePreRelease);
    // Selects a shown row and fills the right side.
    void SelectRow(int row);
    int SelectedItem() const; // index into the item list, -1 when none is shown
    const std::vector<int>& ShownItems() const { return m_shown; }

private:
    VersionMenu* m_picMenu = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblPlatform = nullptr;
    QLabel* m_lblVersion = nullptr;
    QPlainTextEdit* m_txtText = nullptr;
    QLabel* m_lblURL = nullptr;
    QPushButton* m_cmdDownload = nullptr;

    void Redraw();
    void Download();

    std::function<void(const UpdateItem& item)> m_install;
    std::function<void(const QString& url)> m_openLink;
    std::vector<UpdateItem> m_items;
    std::vector<int> m_shown;
    int m_selectedRow = -1;
};

// The information window as the installation uses it: one text, centred on the screen.
class UpdateProgressWindow final : public QWidget {
    Q_OBJECT

public:
    explicit UpdateProgressWindow(QWidget* parent = nullptr);
    void ShowText(const QString& text);

private:
    QLabel* m_MessageLbl = nullptr;
};

} // namespace vm
