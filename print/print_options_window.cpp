/*
 * Builds the print options dialog: a left column of two category tiles that switch between a list
 * panel and a calendar panel, a printer line, and Print and Cancel buttons, all placed in twips.
 * The constructor creates both panels, loads the printers and stored settings through
 * LoadPrinters, then selects the first category. SelectCategory shows only the chosen panel and
 * highlights its tile. The calendar panel writes the chosen months per page back into the shared
 * AppState each time its page estimate refreshes. Print gathers the widgets into a PrintRequest,
 * hides the window, calls the print callback and then accepts.
 */
#include "print/print_options_window.h"

#include "core/app_state.h"
#include "core/print/print_rules.h"
#include "platform/fonts.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vm {

namespace {

// A plain frame paints the palette's Window colour only when autoFillBackground is on; the palette
// change alone would not show.
void FillWith(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// The tiles' pictures: a sheet with lines, and a month grid.
QPixmap CategoryPicture(int index, int size) {
    // The transparent fill lets the tile's background show around the drawn sheet.
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(size * 0.12, size * 0.06, size * 0.76, size * 0.88);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    // Index 0 draws the list sheet; every other index draws the calendar.
    if (index == 0) {
        const QColor colours[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(40, 150, 60),
                                  QColor(200, 140, 20), QColor(120, 60, 160)};
        // Five coloured lines at 16% steps from 16% to 80% of the sheet's height; every other line
        // stops at 66% of the width instead of 86%.
        for (int i = 0; i < 5; ++i) {
            const double y = sheet.top() + sheet.height() * (0.16 + 0.16 * i);
            painter.setPen(QPen(colours[i], size / 16.0));
            painter.drawLine(QPointF(sheet.left() + sheet.width() * 0.14, y),
                             QPointF(sheet.left() + sheet.width() * (i % 2 == 0 ? 0.86 : 0.66), y));
        }
    } else {
        painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.2),
                         QColor(200, 40, 40));
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        // The red header takes the top fifth. Three inner lines each way split the rest into a 4
        // by 4 grid.
        for (int i = 1; i < 4; ++i) {
            const double x = sheet.left() + sheet.width() * i / 4;
            painter.drawLine(QPointF(x, sheet.top() + sheet.height() * 0.2),
                             QPointF(x, sheet.bottom()));
            const double y = sheet.top() + sheet.height() * (0.2 + 0.8 * i / 4);
            painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
        }
        // One blue cell in the second column and second row, inset a few pixels so the grid lines
        // stay visible.
        painter.fillRect(QRectF(sheet.left() + sheet.width() / 4 + 2,
                                sheet.top() + sheet.height() * 0.4 + 2, sheet.width() / 4 - 3,
                                sheet.height() * 0.2 - 3),
                         QColor(40, 120, 200));
    }
    return picture;
}

} // namespace

// A category of the left column: a picture over a bold caption; a click anywhere on it
// selects it.
class PrintCategoryTile final : public QFrame {
public:
    // The tile keeps the callback and passes its own index back when clicked, which the window
    // uses to switch category.
    PrintCategoryTile(int index, const QString& caption, QWidget* parent,
                      std::function<void(int)> clicked)
        : QFrame(parent), m_index(index), m_clicked(std::move(clicked)) {
        setFrameShape(QFrame::NoFrame);
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Picture"));
        picture->setGeometry(TwipsRect(540, 60, 600, 600));
        // The pixmap is drawn at the label's own pixel size, so scaledContents does not stretch
        // it.
        picture->setPixmap(CategoryPicture(index, TwipsRect(0, 0, 600, 600).width()));
        picture->setScaledContents(true);
        // Both children let mouse presses through to the tile, so a click anywhere on it reaches
        // mousePressEvent.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Caption"));
        QFont bold = SansFont(12);
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(TwipsRect(60, 660, 1515, 315));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only the left button selects; other buttons do nothing.
        if (event->button() == Qt::LeftButton)
            m_clicked(m_index);
    }

private:
    int m_index;
    std::function<void(int)> m_clicked;
};

PrintOptionsWindow::PrintOptionsWindow(AppState& state, std::vector<QString> printers,
                                       std::function<void(const PrintRequest&)> print,
                                       QWidget* owner)
    : QDialog(owner, FixedDialogFlags(DialogBox::NoControlBox)), m_state(state),
      m_printers(std::move(printers)), m_print(std::move(print)) {
    // SetUpModalDialog makes the dialog modal; the next two lines make it modeless and keep it
    // from being deleted on close, so Display can show the same window again.
    SetUpModalDialog(*this, QStringLiteral("PrintOptF"), QStringLiteral("Print Options"), 6345,
                     2790);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("CategoryColumn"));
    column->setGeometry(TwipsRect(0, 0, 1635, 3735));
    FillWith(*column, ButtonShadowColour());
    auto* line = new QFrame(column);
    // A 15-twip line at 1605 twips marks the column's right edge.
    line->setGeometry(TwipsRect(1605, 0, 15, 6480));
    FillWith(*line, HighlightColour3D());

    const auto select = [this](int index) {
        SelectCategory(index);
    };
    // The tiles belong to the dialog, not to the column, so they can overlap the column's line.
    // The selected tile is 1620 twips wide and covers the line; the others are 1605 wide and leave
    // it showing.
    m_tiles[0] = new PrintCategoryTile(0, QStringLiteral("Simple List"), this, select);
    m_tiles[0]->setObjectName(QStringLiteral("Category0"));
    m_tiles[0]->setGeometry(TwipsRect(0, 60, 1620, 975));
    m_tiles[1] = new PrintCategoryTile(1, QStringLiteral("Calendar"), this, select);
    m_tiles[1]->setObjectName(QStringLiteral("Category1"));
    m_tiles[1]->setGeometry(TwipsRect(0, 1080, 1620, 975));

    // Both panels share one rectangle; SelectCategory decides which one is visible.
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QFrame(this);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_panels[i]->setGeometry(TwipsRect(1680, 480, 4635, 1815));
    }
    // The panels must exist before LoadPrinters, which sets the months combo and colour options
    // that they hold.
    BuildListPanel();
    BuildCalendarPanel();

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("InfoLbl"));
    m_infoLabel->setGeometry(TwipsRect(1740, 90, 4575, 255));
    m_printerCombo = new QComboBox(this);
    m_printerCombo->setObjectName(QStringLiteral("PrinterBox"));
    // The combo sits right of the label's "Printing to " text and is shown only when there is more
    // than one printer.
    m_printerCombo->setGeometry(TwipsRect(2520, 60, 3735, 315));
    m_printerCombo->hide();

    m_printButton = new QPushButton(QStringLiteral("Print"), this);
    m_printButton->setObjectName(QStringLiteral("PrintBut"));
    m_printButton->setGeometry(TwipsRect(3600, 2340, 1275, 375));
    m_printButton->setDefault(true);
    connect(m_printButton, &QPushButton::clicked, this, &PrintOptionsWindow::PrintButtonClicked);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBut"));
    m_cancelButton->setGeometry(TwipsRect(4980, 2340, 1275, 375));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // LoadPrinters runs after the buttons exist, because it enables or disables Print.
    LoadPrinters();
    SelectCategory(0);
}

void PrintOptionsWindow::BuildListPanel() {
    QFrame* panel = m_panels[0];
    auto* options = new QGroupBox(QStringLiteral("List Options"), panel);
    options->setGeometry(TwipsRect(60, 0, 4515, 975));
    const auto check = [options](const char* name, const char* caption, int left, int top,
                                 bool checked) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), options);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(TwipsRect(left, top, 2055, 255));
        box->setChecked(checked);
        return box;
    };
    // The object names are the design names of the controls.
    m_relevanceCheck = check("ReleChk", "Include Days to Go", 120, 240, true);
    m_notesCheck = check("NotesChk", "Include Notes", 2340, 240, false);
    m_weightCheck = check("WeightChk", "Include Weighting", 120, 600, true);
    m_colourCheck = check("ColChk", "Use Subject Colours", 2340, 600, true);

    m_darknessGroup = new QGroupBox(QStringLiteral("Colours"), panel);
    m_darknessGroup->setObjectName(QStringLiteral("DarknessF"));
    m_darknessGroup->setGeometry(TwipsRect(60, 960, 4515, 795));
    // All three arrays must be as long as m_colourOptions, since the loop indexes them together.
    const char* captions[] = {"Normal", "Darkish", "Dark"};
    const int lefts[] = {120, 1680, 3300};
    const int widths[] = {1095, 1095, 855};
    for (std::size_t i = 0; i < m_colourOptions.size(); ++i) {
        m_colourOptions[i] = new QRadioButton(QString::fromLatin1(captions[i]), m_darknessGroup);
        m_colourOptions[i]->setObjectName(QStringLiteral("ColOpt%1").arg(i));
        m_colourOptions[i]->setGeometry(TwipsRect(lefts[i], 300, widths[i], 255));
    }
    // The darkness choices matter only with subject colours. clicked fires on user toggles only,
    // so a setChecked from code leaves the enabled state alone.
    connect(m_colourCheck, &QCheckBox::clicked, this, [this](bool checked) {
        for (QRadioButton* option : m_colourOptions)
            option->setEnabled(checked);
    });
}

void PrintOptionsWindow::BuildCalendarPanel() {
    QFrame* panel = m_panels[1];
    auto* label = new QLabel(QStringLiteral("Months to show per page:"), panel);
    label->setGeometry(TwipsRect(120, 120, 1935, 255));
    m_monthsPerPageCombo = new QComboBox(panel);
    m_monthsPerPageCombo->setObjectName(QStringLiteral("cmbMonthsPage"));
    m_monthsPerPageCombo->setGeometry(TwipsRect(2040, 60, 795, 315));
    // Items are added in MonthsPerPageChoices order, so a combo index maps straight back to a
    // choice in ChosenMonthsPerPage.
    for (const MonthsPerPageChoice choice : MonthsPerPageChoices)
        m_monthsPerPageCombo->addItem(QString::number(MonthCountOf(choice)));
    m_includeEmptiesCheck =
        new QCheckBox(QStringLiteral("Include empty months between others"), panel);
    m_includeEmptiesCheck->setObjectName(QStringLiteral("chkIncludeEmpties"));
    // 3135 rather than 3015 twips: the check mark of this style takes more room than the
    // classic one, and the caption would be cut.
    m_includeEmptiesCheck->setGeometry(TwipsRect(120, 480, 3135, 255));
    m_includeEmptiesCheck->setToolTip(
        QStringLiteral("Print months which have no visible projects in them that are between "
                       "onther months which do contain projects"));
    m_pagesLabel = new QLabel(panel);
    m_pagesLabel->setObjectName(QStringLiteral("lblPages"));
    m_pagesLabel->setGeometry(TwipsRect(120, 1560, 3135, 255));
    // Also a choice by keyboard or by the stored setting updates the estimate.
    connect(m_monthsPerPageCombo, &QComboBox::currentIndexChanged, this,
            &PrintOptionsWindow::UpdatePageEstimate);
    // Including empty months changes how many months print, and so the page count.
    connect(m_includeEmptiesCheck, &QCheckBox::clicked, this,
            &PrintOptionsWindow::UpdatePageEstimate);
}

void PrintOptionsWindow::LoadPrinters() {
    // Print is enabled first, so a later call with printers present undoes an earlier disable.
    m_printButton->setEnabled(true);
    if (m_printers.empty()) {
        m_infoLabel->setText(
            QStringLiteral("No printers were found, making it inherently difficult to print."));
        m_printButton->setEnabled(false);
        return;
    }
    if (m_printers.size() == 1) {
        m_infoLabel->setText(QStringLiteral("Printing to ") + m_printers.front() +
                             QStringLiteral("."));
    } else {
        // The label then reads "Printing to " and the printer combo stands beside it.
        m_infoLabel->setText(QStringLiteral("Printing to "));
        for (const QString& name : m_printers)
            m_printerCombo->addItem(name);
        m_printerCombo->setCurrentIndex(0);
        m_printerCombo->show();
    }
    // The stored setting's position in MonthsPerPageChoices is the matching combo item, because
    // the items were added in that order.
    m_monthsPerPageCombo->setCurrentIndex(
        static_cast<int>(std::find(MonthsPerPageChoices.begin(), MonthsPerPageChoices.end(),
                                   m_state.Settings.MonthsPerPage) -
                         MonthsPerPageChoices.begin()));
    // This call is needed because setCurrentIndex emits currentIndexChanged only when the index
    // changes, which it does not when the stored choice is the first item.
    UpdatePageEstimate();
    // SuggestDarkness's result, read as an index, checks one of the three radio buttons. They
    // share one group box, so they are mutually exclusive.
    m_colourOptions[static_cast<std::size_t>(SuggestDarkness(m_state.SubjectList))]->setChecked(
        true);
}

// Each showing starts again on the list category, centred on the whole screen (not the work area)
// of ScreenFor's screen, then raised and activated.
void PrintOptionsWindow::Display(int /*printMode*/) {
    SelectCategory(0);
    CentreOnScreen(*this, ScreenArea::Whole);
    show();
    raise();
    activateWindow();
}

void PrintOptionsWindow::SelectCategory(int index) {
    // Hides every panel but the chosen one and gives the unselected tiles the shadow colour and a
    // 15-twip narrower width, so the column's line shows beside them.
    for (int i = 0; i < 2; ++i) {
        if (i == index)
            continue;
        m_panels[static_cast<std::size_t>(i)]->hide();
        FillWith(*m_tiles[static_cast<std::size_t>(i)], ButtonShadowColour());
        m_tiles[static_cast<std::size_t>(i)]->resize(TwipsRect(0, 0, 1605, 975).size());
    }
    m_panels[static_cast<std::size_t>(index)]->show();
    FillWith(*m_tiles[static_cast<std::size_t>(index)], ButtonFaceColour());
    m_tiles[static_cast<std::size_t>(index)]->resize(TwipsRect(0, 0, 1620, 975).size());
    // Raised so that the wider selected tile lies over the column's line.
    m_tiles[static_cast<std::size_t>(index)]->raise();
    m_selected = index;
}

void PrintOptionsWindow::UpdatePageEstimate() {
    // Counts the months that would print with the current choice about empty months.
    const auto months = static_cast<std::int32_t>(
        MonthsToPrint(m_state, m_includeEmptiesCheck->isChecked()).size());
    // The combo's choice is written into the shared settings here, so it stays in AppState even
    // when the dialog is cancelled.
    m_state.Settings.MonthsPerPage = ChosenMonthsPerPage();
    const std::int32_t perPage = MonthCountOf(m_state.Settings.MonthsPerPage);
    m_pagesLabel->setText(QString::fromStdString(PageEstimateText(PagesNeeded(months, perPage))));
}

MonthsPerPageChoice PrintOptionsWindow::ChosenMonthsPerPage() const {
    // Clamped because currentIndex is -1 when no item is current; the result is a valid position
    // in MonthsPerPageChoices.
    const int index = std::clamp(m_monthsPerPageCombo->currentIndex(), 0,
                                 static_cast<int>(MonthsPerPageChoices.size()) - 1);
    return MonthsPerPageChoices[static_cast<std::size_t>(index)];
}

PrintRequest PrintOptionsWindow::CurrentRequest() const {
    PrintRequest request;
    // With one printer the combo is empty and hidden, so the name comes from the list; with none,
    // Printer keeps its default.
    if (m_printers.size() == 1)
        request.Printer = m_printers.front();
    else if (m_printers.size() > 1)
        request.Printer = m_printerCombo->currentText();
    // SelectCategory sets m_selected to the chosen index; any value but 0 means the calendar.
    request.PrintoutKind =
        m_selected == 0 ? PrintRequest::Kind::List : PrintRequest::Kind::Calendar;
    std::int32_t darkness = 0;
    // The first checked radio button gives the darkness index, in caption order (Normal, Darkish,
    // Dark). When none is checked, it is 0.
    for (std::size_t i = 0; i < m_colourOptions.size(); ++i) {
        if (m_colourOptions[i]->isChecked()) {
            darkness = static_cast<std::int32_t>(i);
            break;
        }
    }
    request.List.UseColours = m_colourCheck->isChecked();
    request.List.IncludeNotes = m_notesCheck->isChecked();
    request.List.Darkness = static_cast<Darkness>(darkness);
    request.List.IncludeDaysToGo = m_relevanceCheck->isChecked();
    request.List.IncludeWeighting = m_weightCheck->isChecked();
    request.MonthsOnEachPage = MonthCountOf(ChosenMonthsPerPage());
    request.IncludeEmpties = m_includeEmptiesCheck->isChecked();
    return request;
}

void PrintOptionsWindow::PrintButtonClicked() {
    const PrintRequest request = CurrentRequest();
    // The window goes first, so that a printout's questions and messages stand alone.
    hide();
    if (m_print)
        m_print(request);
    // accept runs after the callback returns and closes the dialog with an accepted result. The
    // window is not deleted, so a later Display can show it again.
    accept();
}

} // namespace vm
