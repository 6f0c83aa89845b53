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
    setFixedSize(TwipsToPixels(9075), TwipsToPixels(4215));

    const TwipForm form(*this);
    form.Panel("Shape1", WindowColour(), {2535, 0, 9075 - 2535, 3720});
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceInTwips(*line, 2535, 3705, 9075 - 2535, 30);

    m_picMenu = new VersionMenu(this);
    PlaceInTwips(*m_picMenu, 0, 0, 2535, 4215);
    m_picMenu->setFont(SansFont(8.25));
    m_picMenu->MouseReleased = [this](int yTwips) {
        SelectRow(UpdateRowAt(yTwips, static_cast<int>(m_shown.size())));
    };

    // Titles, platforms and addresses come from the update server.
    m_lblTitle = form.Label("lblTitle", {}, {2640, 120, 5655, 315}, TextFlow::Wrapped);
    m_lblTitle->setWordWrap(false);
    m_lblTitle->setFont(SansFont(12));
    const QColor grey(0x80, 0x80, 0x80);
    m_lblPlatform = form.Label("lblPlatform", {}, {7860, 60, 1155, 255}, TextFlow::Wrapped);
    m_lblVersion = form.Label("lblVersion", {}, {7980, 300, 1035, 255}, TextFlow::Wrapped);
    for (QLabel* label : {m_lblPlatform, m_lblVersion}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, grey);
        label->setPalette(palette);
    }
    m_txtText = new QPlainTextEdit(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setReadOnly(true);
    m_txtText->setFrameShape(QFrame::NoFrame);
    m_txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceInTwips(*m_txtText, 2640, 540, 6420, 3180);
    m_lblURL = form.Label("lblURL", {}, {2580, 3960, 4935, 195}, TextFlow::Wrapped);
    m_lblURL->setWordWrap(false);
    m_lblURL->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_lblURL->setFont(SansFont(6.75));
    m_cmdDownload = form.Button("cmdDownload", {}, {7620, 3780, 1395, 375});
    m_cmdDownload->hide();
    connect(m_cmdDownload, &QPushButton::clicked, this, &VersionsWindow::Download);
}

void VersionsWindow::Display(std::vector<UpdateItem> items, int bestItem, bool includePreRelease) {
    m_items = std::move(items);
    m_shown = ShownUpdateItems(m_items, includePreRelease);
    const auto best = std::find(m_shown.begin(), m_shown.end(), bestItem);
    SelectRow(best == m_shown.end() ? 0 : static_cast<int>(best - m_shown.begin()));
    CentreOnScreen(*this, ScreenArea::Whole);
    show();
    raise();
}

void VersionsWindow::SelectRow(int row) {
    if (m_shown.empty()) {
        m_selectedRow = -1;
        m_lblTitle->setText(QStringLiteral("No versions are available"));
        m_txtText->setPlainText({});
        m_lblPlatform->clear();
        m_lblVersion->clear();
        m_lblURL->clear();
        m_cmdDownload->hide();
        Redraw();
        return;
    }
    m_selectedRow = std::clamp(row, 0, static_cast<int>(m_shown.size()) - 1);
    const UpdateItem& item =
        m_items[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(m_selectedRow)])];
    m_lblTitle->setText(QString::fromStdString(item.Title));
    // A plain-text box shows CR LF as two breaks; the lines are the same.
    m_txtText->setPlainText(
        QString::fromStdString(item.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_lblPlatform->setText(QString::fromStdString(item.Platform));
    m_lblVersion->setText(QString::fromStdString(VersionLabel(item)));
    const bool download = HasDownloadAddress(item);
    m_lblURL->setText(download ? QStringLiteral("Downloading from: ") +
                                     QString::fromStdString(item.DownloadURL)
                               : QString());
    m_cmdDownload->setText(QString::fromStdString(DownloadButtonCaption(item)));
    m_cmdDownload->setVisible(download);
    Redraw();
}

int VersionsWindow::SelectedItem() const {
    return m_selectedRow < 0 ? -1 : m_shown[static_cast<std::size_t>(m_selectedRow)];
}

void VersionsWindow::Redraw() {
    std::vector<QString> titles;
    titles.reserve(m_shown.size());
    for (int index : m_shown)
        titles.push_back(QString::fromStdString(m_items[static_cast<std::size_t>(index)].Title));
    m_picMenu->SetRows(std::move(titles), m_selectedRow);
}

void VersionsWindow::Download() {
    const int index = SelectedItem();
    if (index < 0)
        return;
    const UpdateItem item = m_items[static_cast<std::size_t>(index)];
    if (InstallsOnThisPlatform(item)) {
        hide();
        if (m_install)
            m_install(item);
    } else if (m_openLink) {
        m_openLink(QString::fromStdString(item.DownloadURL));
    }
}

} // namespace vm
