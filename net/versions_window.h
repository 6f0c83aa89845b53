#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/update/update_info.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vm {

class VersionMenu;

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
    VersionMenu* m_versionMenu = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_platformLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QPlainTextEdit* m_notesText = nullptr;
    QLabel* m_urlLabel = nullptr;
    QPushButton* m_downloadButton = nullptr;

    void Redraw();
    void DownloadButtonClicked();

    std::function<void(const UpdateItem& item)> m_install;
    std::function<void(const QString& url)> m_openLink;
    std::vector<UpdateItem> m_items;
    std::vector<int> m_shown;
    int m_selectedRow = -1;
};

} // namespace vm
