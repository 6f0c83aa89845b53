/*
 * Shows the "Versions Available" window: a VersionMenu on the left lists the titles of the shown
 * items, and the right side shows the selected item's title, platform, version, notes and download
 * address. m_items keeps every item given to Display, and m_shown holds the indexes of those
 * shown. m_selectedRow indexes m_shown, so a row reaches its item through m_shown. Every selection
 * goes through SelectRow, which fills the right side and calls Redraw to repaint the menu. The
 * download button hands either the item to the install callback or its address to the link
 * callback.
 */
#include "net/versions_window.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "net/version_menu.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_placement.h"

namespace vm {

VersionsWindow::VersionsWindow(std::function<void(const UpdateItem& item)> install,
                               std::function<void(const QString& url)> openLink, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_install(std::move(install)), m_openLink(std::move(openLink)) {
    setObjectName(QStringLiteral("UpdateScreen"));
    setWindowTitle(QStringLiteral("Versions Available"));
    setFont(SansFont(8.25));
    // The window is 9075 by 4215 twips. The menu takes the left 2535 across the full height, and
    // the window-coloured panel with its sunken line fills the rest above the button row at 3720.
    setFixedSize(TwipsToPixels(9075), TwipsToPixels(4215));

    const TwipForm form(*this);
    form.Panel("Shape1", WindowColour(), {2535, 0, 9075 - 2535, 3720});
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceInTwips(*line, 2535, 3705, 9075 - 2535, 30);

    m_versionMenu = new VersionMenu(this);
    PlaceInTwips(*m_versionMenu, 0, 0, 2535, 4215);
    m_versionMenu->setFont(SansFont(8.25));
    // UpdateRowAt turns the release height and the number of shown rows into a row, and SelectRow
    // then clamps whatever it gives.
    m_versionMenu->MouseReleased = [this](int yTwips) {
        SelectRow(UpdateRowAt(yTwips, static_cast<int>(m_shown.size())));
    };

    // Titles, platforms and addresses come from the update server.
    m_titleLabel = form.Label("lblTitle", {}, {2640, 120, 5655, 315}, TextFlow::Wrapped);
    // The form builds its labels wrapped; the title is then kept to one line.
    m_titleLabel->setWordWrap(false);
    m_titleLabel->setFont(SansFont(12));
    const QColor grey(0x80, 0x80, 0x80);
    m_platformLabel = form.Label("lblPlatform", {}, {7860, 60, 1155, 255}, TextFlow::Wrapped);
    m_versionLabel = form.Label("lblVersion", {}, {7980, 300, 1035, 255}, TextFlow::Wrapped);
    for (QLabel* label : {m_platformLabel, m_versionLabel}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, grey);
        label->setPalette(palette);
    }
    m_notesText = new QPlainTextEdit(this);
    m_notesText->setObjectName(QStringLiteral("txtText"));
    m_notesText->setReadOnly(true);
    m_notesText->setFrameShape(QFrame::NoFrame);
    m_notesText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceInTwips(*m_notesText, 2640, 540, 6420, 3180);
    m_urlLabel = form.Label("lblURL", {}, {2580, 3960, 4935, 195}, TextFlow::Wrapped);
    m_urlLabel->setWordWrap(false);
    m_urlLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_urlLabel->setFont(SansFont(6.75));
    m_downloadButton = form.Button("cmdDownload", {}, {7620, 3780, 1395, 375});
    m_downloadButton->hide();
    connect(m_downloadButton, &QPushButton::clicked, this, &VersionsWindow::DownloadButtonClicked);
}

void VersionsWindow::Display(std::vector<UpdateItem> items, int bestItem, bool includePreRelease) {
    m_items = std::move(items);
    m_shown = ShownUpdateItems(m_items, includePreRelease);
    // m_shown holds item indexes, so the position of bestItem in it is its row. With m_shown {0,
    // 2, 5}, bestItem 5 selects row 2, and bestItem 3, which is not shown, selects row 0.
    const auto best = std::find(m_shown.begin(), m_shown.end(), bestItem);
    SelectRow(best == m_shown.end() ? 0 : static_cast<int>(best - m_shown.begin()));
    CentreOnScreen(*this, ScreenArea::Whole);
    show();
    raise();
}

void VersionsWindow::SelectRow(int row) {
    // With nothing shown, the selection becomes -1, every field is cleared, the button is hidden
    // and the menu is repainted empty, so SelectedItem then returns -1.
    if (m_shown.empty()) {
        m_selectedRow = -1;
        m_titleLabel->setText(QStringLiteral("No versions are available"));
        m_notesText->setPlainText({});
        m_platformLabel->clear();
        m_versionLabel->clear();
        m_urlLabel->clear();
        m_downloadButton->hide();
        Redraw();
        return;
    }
    // Any row is forced into range: with 4 shown rows, 7 selects row 3 and -2 selects row 0.
    m_selectedRow = std::clamp(row, 0, static_cast<int>(m_shown.size()) - 1);
    const UpdateItem& item =
        m_items[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(m_selectedRow)])];
    m_titleLabel->setText(QString::fromStdString(item.Title));
    // A plain-text box shows CR LF as two breaks; the lines are the same.
    m_notesText->setPlainText(
        QString::fromStdString(item.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_platformLabel->setText(QString::fromStdString(item.Platform));
    m_versionLabel->setText(QString::fromStdString(VersionLabel(item)));
    // Without a download address, the address line is empty and the button is hidden, though its
    // caption is still set.
    const bool download = HasDownloadAddress(item);
    m_urlLabel->setText(download ? QStringLiteral("Downloading from: ") +
                                       QString::fromStdString(item.DownloadURL)
                                 : QString());
    m_downloadButton->setText(QString::fromStdString(DownloadButtonCaption(item)));
    m_downloadButton->setVisible(download);
    Redraw();
}

int VersionsWindow::SelectedItem() const {
    // Maps the row to an item index through m_shown: row 1 of {0, 2, 5} gives item 2.
    return m_selectedRow < 0 ? -1 : m_shown[static_cast<std::size_t>(m_selectedRow)];
}

void VersionsWindow::Redraw() {
    std::vector<QString> titles;
    titles.reserve(m_shown.size());
    for (int index : m_shown)
        titles.push_back(QString::fromStdString(m_items[static_cast<std::size_t>(index)].Title));
    m_versionMenu->SetRows(std::move(titles), m_selectedRow);
}

void VersionsWindow::DownloadButtonClicked() {
    const int index = SelectedItem();
    if (index < 0)
        return;
    // A copy, so the item stays whole even if hide() or the callbacks change m_items.
    const UpdateItem item = m_items[static_cast<std::size_t>(index)];
    // An item that installs here hides the window before the install callback runs. Any other
    // item's address goes to the link callback, and the window stays open.
    if (InstallsOnThisPlatform(item)) {
        hide();
        if (m_install)
            m_install(item);
    } else if (m_openLink) {
        m_openLink(QString::fromStdString(item.DownloadURL));
    }
}

} // namespace vm
