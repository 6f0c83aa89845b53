/*
 * Builds the help dialog: a tab column of heading labels on the left, painted from a kept pixmap,
 * and a read-only text box with the selected topic on the right. HeadingClicked is the one path
 * that changes the topic: it redraws the tab marks in the column's pixmap, makes only the chosen
 * label opaque and loads the topic's text. The event filter turns clicks and keys on the headings
 * into HeadingClicked calls. HelpWindows holds at most one window, creates it when needed and lets
 * it delete itself once it finishes.
 */
#include "guide/help_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "guide/help_geometry.h"
#include "guide/help_topics.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr std::int32_t ColumnWidth = 1635;
constexpr std::int32_t ColumnHeight = 4275;
constexpr std::int32_t HeadingHeight = 255;

// The background colour is always the face colour and only the autofill flag differs. A
// transparent label therefore shows the column's shadow colour behind it, while the opaque,
// selected one shows the face colour of the text side.
void SetOpaque(QLabel& label, bool opaque) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, ButtonFaceColour());
    label.setPalette(palette);
    label.setAutoFillBackground(opaque);
}

} // namespace

// ---- HelpTabColumn ----

HelpTabColumn::HelpTabColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Backing"));
    setGeometry(TwipsRect(0, 0, ColumnWidth, ColumnHeight));
    // Opaque painting is declared because paintEvent covers every damaged area from the pixmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pixmap takes its size from the geometry set just above, so the two lines must stay in
    // this order.
    m_drawing = QPixmap(size());
    m_drawing.fill(ButtonShadowColour());
}

void HelpTabColumn::DrawRow(int y, int x1, int x2, const QColor& colour) {
    QPainter painter(&m_drawing);
    painter.setPen(colour);
    // The line is drawn into the pixmap, so it survives later repaints; when x1 equals x2 it is a
    // single pixel.
    painter.drawLine(x1, y, x2, y);
    update();
}

void HelpTabColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the damaged rectangle is copied from the pixmap.
    painter.drawPixmap(event->rect(), m_drawing, event->rect());
}

// ---- HelpWindow ----

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)) {
    setObjectName(QStringLiteral("HelpF"));
    setWindowTitle(QStringLiteral("Help"));
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(8115), TwipsToPixels(4755));

    m_backing = new HelpTabColumn(this);
    for (const HelpHeading& heading : HelpHeadings()) {
        auto* label = new QLabel(QString::fromUtf8(heading.Caption.data(),
                                                   static_cast<qsizetype>(heading.Caption.size())),
                                 m_backing);
        label->setObjectName(QStringLiteral("Headings%1").arg(heading.Index));
        label->setGeometry(TwipsRect(0, heading.Top, ColumnWidth, HeadingHeight));
        label->setCursor(Qt::PointingHandCursor);
        // Tab reaches each heading; Space or Enter shows its topic, and a frame the focus.
        label->setFocusPolicy(Qt::StrongFocus);
        label->setVisible(heading.Visible);
        label->installEventFilter(this);
        // Labels are stored by topic number, so each number from 0 to 6 has to occur once among
        // the headings. A hidden label is stored too and receives marks like the others.
        m_headingLabels[static_cast<std::size_t>(heading.Index)] = label;
    }

    m_topicText = new QPlainTextEdit(this);
    m_topicText->setObjectName(QStringLiteral("TextBox"));
    m_topicText->setGeometry(TwipsRect(1680, 0, 6435, 4755));
    m_topicText->setReadOnly(true);
    m_topicText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_topicText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_closeButton = new QPushButton(QStringLiteral("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("Command1"));
    m_closeButton->setGeometry(TwipsRect(60, 4320, 1515, 375));
    // Rejecting finishes the dialog, and HelpWindows deletes the window on that signal.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The text box and the Close button must exist before this call, which fills the one and
    // focuses the other. The corner rows are drawn after it in the face colour, from X to the
    // column's right edge.
    HeadingClicked(0);
    // The column ends in a curve at its lower right corner.
    const int width = m_backing->width();
    for (const CornerRow& row : RoundedCornerRows(width, m_backing->height()))
        m_backing->DrawRow(row.Y, row.X, width - 1, ButtonFaceColour());

    CentreOnScreen(*this, ScreenArea::Available);
}

void HelpWindow::HeadingClicked(int index) {
    // A number out of range changes nothing: the previous topic and its marks stay.
    if (index < 0 || index >= HelpTopicCount)
        return;
    m_topicText->clear();
    const int right = m_backing->width() - 1;
    const auto drawMarks = [&](const QLabel& label, const QColor& colour) {
        const TabMarkRows rows = TabMarksFor(label.y(), label.height());
        m_backing->DrawRow(rows.Above, right, right, colour);
        m_backing->DrawRow(rows.Below, right, right, colour);
    };
    // Every heading's marks first go back to the shadow colour, which erases the previous tab. The
    // selected heading's two rows at the right edge then take the face colour.
    for (QLabel* label : m_headingLabels) {
        SetOpaque(*label, false);
        drawMarks(*label, ButtonShadowColour());
    }
    QLabel& selected = *m_headingLabels[static_cast<std::size_t>(index)];
    drawMarks(selected, ButtonFaceColour());
    SetOpaque(selected, true);
    m_selected = index;

    m_topicText->setPlainText(QString::fromStdString(HelpTopicText(index)));
    // The focus moves to Close after every choice; eventFilter puts it back on the heading when
    // the choice was made by key.
    m_closeButton->setFocus();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < m_headingLabels.size(); ++i) {
        QLabel* heading = m_headingLabels[i];
        if (watched != heading)
            continue;
        switch (event->type()) {
        // The press, not the release, selects the topic, and the event is consumed.
        case QEvent::MouseButtonPress:
            HeadingClicked(static_cast<int>(i));
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                HeadingClicked(static_cast<int>(i));
                // Chosen by key, the heading keeps the focus: the next one is a Tab away.
                heading->setFocus();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // QLabel is a QFrame, so the focus frame is a box frame drawn on the label itself.
            heading->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box
                                                                    : QFrame::NoFrame);
            break;
        default:
            break;
        }
    }
    // Events not consumed above, the focus changes included, go on to QDialog.
    return QDialog::eventFilter(watched, event);
}

// ---- HelpWindows ----

HelpWindow& HelpWindows::Load() {
    // A window is created only when none is held. The window itself is the context of the
    // connection to deleteLater.
    if (m_window.isNull()) {
        m_window = new HelpWindow(m_owner);
        // Close and the title bar's close box unload the window; the next opening loads a
        // fresh one on its first topic.
        QObject::connect(m_window.data(), &QDialog::finished, m_window.data(),
                         &QObject::deleteLater);
    }
    return *m_window;
}

void HelpWindows::Show(int topic, bool modal) {
    HelpWindow& window = Load();
    // HeadingClicked ignores numbers out of range, so the topic already shown stays.
    window.HeadingClicked(topic);
    if (!modal) {
        window.show();
        window.raise();
        window.activateWindow();
        return;
    }
    // Modality changes only when the window is shown again.
    window.hide();
    window.setModal(true);
    // exec blocks until the window closes, and finishing then schedules the window's deletion.
    window.exec();
}

void HelpWindows::Show(const QString& caption, bool modal) {
    const int index = HelpTopicIndex(caption.toStdString());
    // An unknown caption falls back to the first topic.
    Show(index >= 0 ? index : 0, modal);
}

void HelpWindows::ShowFromMenu() {
    // A window that is already visible is only raised and keeps its topic. Otherwise the window
    // opens on the first topic, not modal.
    if (!m_window.isNull() && m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    Show(0, false);
}

} // namespace vm
