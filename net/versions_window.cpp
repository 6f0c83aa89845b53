#include "net/versions_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Titles, platforms and addresses come from the update server: never rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(*label, left, top, width, height);
    return label;
}

QFrame* MakeFilledPanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

// "once every 30 days", "once a day", "at every start".
QString CheckPeriodText(std::int32_t days) {
    if (days <= 0)
        return QStringLiteral("at every start");
    if (days == 1)
        return QStringLiteral("once a day");
    return QStringLiteral("once every %1 days").arg(days);
}

// "for another 30 days", "until tomorrow", "until the next start".
QString AskAgainText(std::int32_t days) {
    if (days <= 0)
        return QStringLiteral("until the next start");
    if (days == 1)
        return QStringLiteral("until tomorrow");
    return QStringLiteral("for another %1 days").arg(days);
}

} // namespace

UpdateModeDialog::UpdateModeDialog(std::int32_t updateDays, QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::NoControlBox)) {
    SetUpModalDialog(*this, QStringLiteral("UpdateDialog"), QStringLiteral("Check For Updates?"),
                     6000, 4500);

    QFrame* band = MakeFilledPanel(this, "Shape1", WindowColour());
    PlaceInTwips(*band, 0, 0, 6000, 735);
    MakeLabel(this, "Label1",
              QStringLiteral("Vellumark can periodically check for updates, which can "
                             "add new features or fix faults. "),
              120, 60, 5760, 390);
    QLabel* label2 = MakeLabel(
        this, "Label2", QStringLiteral("How would you like the program to check for updates?"), 120,
        435, 5760, 255);
    QFont bold = label2->font();
    bold.setBold(true);
    label2->setFont(bold);

    struct Option {
        int Index;
        const char* Caption;
        const char* LabelName;
        QString Explanation;
        int Top;
        int ExplanationHeight;
    };
    const Option options[] = {
        {2, "Check Automatically. ", "Label3",
         QStringLiteral("The program automatically checks for updates ") +
             CheckPeriodText(updateDays) +
             QStringLiteral(", and if available will ask if you want to download an update. You "
                            "can change the period between checks in the Options dialogue."),
         900, 615},
        {1, "Check After Asking", "Label4",
         QStringLiteral("The same as above, except you are asked if you want to check for an "
                        "update instead of the update proceeding automatically. If you refuse, "
                        "you will not be asked again ") +
             AskAgainText(updateDays) + QLatin1Char('.'),
         1860, 615},
        {0, "Never Check", "Label5",
         QStringLiteral("Vellumark only checks for updates when you click the Check Now button "
                        "in the Options dialogue."),
         2820, 435},
    };
    for (std::size_t i = 0; i < std::size(options); ++i) {
        const Option& option = options[i];
        auto* button = new QRadioButton(QString::fromLatin1(option.Caption), this);
        button->setObjectName(QStringLiteral("optUpdate(%1)").arg(option.Index));
        PlaceInTwips(*button, 240, option.Top, 5520, 255);
        m_optUpdate[static_cast<std::size_t>(option.Index)] = button;
        MakeLabel(this, option.LabelName, option.Explanation, 480, option.Top + 255, 5280,
                  option.ExplanationHeight);
    }
    m_optUpdate[2]->setChecked(true);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    PlaceInTwips(*cmdOK, 4440, 3900, 1335, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    CentreOnScreen(*this, ScreenArea::Whole);
}

int UpdateModeDialog::SelectedMode() const {
    for (int i = 0; i < 3; ++i)
        if (m_optUpdate[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return 2;
}

void UpdateModeDialog::reject() {}

UpdatePrompt::UpdatePrompt(QWidget* parent)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    SetUpModalDialog(*this, QStringLiteral("frmUpdatePrompt"), QStringLiteral("Update Available"),
                     5745, 1665);

    m_lblWelcome =
        MakeLabel(this, "lblWelcome", QStringLiteral("An update for Vellumark is available."), 120,
                  60, 5505, 735);
    MakeLabel(this, "Label1",
              QStringLiteral("Downloading the update will take about two mintues on a "
                             "dial-up connection."),
              120, 840, 5595, 255); // 90 twips wider than laid out, for its one line
    const char* captions[] = {"Do Nothing", "View Available Versions", "Update Now"};
    const int lefts[] = {3870, 1995, 120};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(QStringLiteral("cmdUpdate(%1)").arg(i));
        // 15 twips wider than laid out: "View Available Versions" needs one pixel more.
        PlaceInTwips(*button, lefts[i], 1170, 1770, 375);
        connect(button, &QPushButton::clicked, this, [this, i] { Choose(i); });
        m_cmdUpdate[static_cast<std::size_t>(i)] = button;
    }
    m_cmdUpdate[2]->setDefault(true);
    // Do Nothing is the cancel button: Escape and closing the window both give 0.
    connect(this, &QDialog::rejected, this, [this] { m_value = 0; });
}

void UpdatePrompt::Prepare(const QString& versionText) {
    m_value = 0;
    m_lblWelcome->setText(QStringLiteral("A newer version of Vellumark is available, namely \r\n") +
                          versionText + QStringLiteral("\r\nWould you like to download it?"));
    CentreOnScreen(*this, ScreenArea::Whole);
    m_cmdUpdate[2]->setFocus();
}

void UpdatePrompt::Display(const QString& versionText) {
    Prepare(versionText);
    exec();
}

void UpdatePrompt::Choose(int index) {
    m_value = index;
    hide();
    done(index == 0 ? QDialog::Rejected : QDialog::Accepted);
    m_value = index;
}

VersionMenu::VersionMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picMenu"));
}

void VersionMenu::SetRows(std::vector<QString> titles, int selectedRow) {
    m_titles = std::move(titles);
    m_selected = selectedRow;
    update();
}

void VersionMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ButtonShadowColour());
    painter.setPen(HighlightColour3D());
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setFont(font());
    const int ascent = painter.fontMetrics().ascent();
    for (int row = 0; row < static_cast<int>(m_titles.size()); ++row) {
        const int y = 300 * row;
        if (row == m_selected) {
            painter.fillRect(0, TwipsToPixels(y + 60), width(),
                             TwipsToPixels(y + 315) - TwipsToPixels(y + 60), Qt::white);
            painter.setPen(Qt::black);
        } else {
            painter.setPen(ButtonTextColour());
        }
        painter.drawText(TwipsToPixels(60), TwipsToPixels(y + 90) + ascent,
                         m_titles[static_cast<std::size_t>(row)]);
    }
}

void VersionMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseReleased)
        MouseReleased(PixelsToTwips(static_cast<int>(event->position().y())));
}

VersionsWindow::VersionsWindow(std::function<void(const UpdateItem& item)> install,
                               std::function<void(const QString& url)> openLink, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_install(std::move(install)), m_openLink(std::move(openLink)) {
    setObjectName(QStringLiteral("UpdateScreen"));
    setWindowTitle(QStringLiteral("Versions Available"));
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(9075), TwipsToPixels(4215));

    QFrame* panel = MakeFilledPanel(this, "Shape1", WindowColour());
    PlaceInTwips(*panel, 2535, 0, 9075 - 2535, 3720);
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

    m_lblTitle = MakeLabel(this, "lblTitle", {}, 2640, 120, 5655, 315);
    m_lblTitle->setWordWrap(false);
    m_lblTitle->setFont(SansFont(12));
    const QColor grey(0x80, 0x80, 0x80);
    m_lblPlatform = MakeLabel(this, "lblPlatform", {}, 7860, 60, 1155, 255);
    m_lblVersion = MakeLabel(this, "lblVersion", {}, 7980, 300, 1035, 255);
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
    m_lblURL = MakeLabel(this, "lblURL", {}, 2580, 3960, 4935, 195);
    m_lblURL->setWordWrap(false);
    m_lblURL->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_lblURL->setFont(SansFont(6.75));
    m_cmdDownload = new QPushButton(this);
    m_cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    PlaceInTwips(*m_cmdDownload, 7620, 3780, 1395, 375);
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

UpdateProgressWindow::UpdateProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("UpdateNotifier"));
    setWindowTitle(QStringLiteral("Information"));
    setFixedSize(TwipsToPixels(4695), TwipsToPixels(1755));
    m_MessageLbl = MakeLabel(this, "MessageLbl", {}, 60, 60, 4575, 1695);
    m_MessageLbl->setFont(SansFont(9.75));
}

void UpdateProgressWindow::ShowText(const QString& text) {
    m_MessageLbl->setText(text);
    CentreOnScreen(*this, ScreenArea::Whole);
    showNormal();
    QCoreApplication::processEvents();
}

} // namespace vm
