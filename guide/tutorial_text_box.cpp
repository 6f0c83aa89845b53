/*
 * Implements the tutorials' caption box: a frameless window that stays on top, with a gradient
 * drawn once into a pixmap and the caption shown twice. A grey copy lies 15 twips to the right of
 * a black one. The position is kept in twips in m_left and m_top, and PlaceAt turns it into a
 * screen point. MoveXY sets a target and starts the timer, whose ticks step the box with
 * NextGlideStep until it arrives. A left click emits Clicked.
 */
#include "guide/tutorial_text_box.h"

#include "guide/tutorial_rules.h"
#include "platform/colour_conversion.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vm {

namespace {

QLabel* CaptionLabel(QWidget* parent, const char* name, std::int32_t left, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The label is 5355 by 1935 twips inside the 5475 by 2055 box: from a left of 60 it leaves 60
    // twips at the right and at the bottom.
    label->setGeometry(TwipsRect(left, 60, 5355, 1935));
    label->setFont(SansFont(12));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A translucent background lets the gradient and the shadow label show through.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TutorialTextBox::TutorialTextBox(const ScreenMeasures& screen, double timeScale)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_screen(screen) {
    setObjectName(QStringLiteral("TutTextF"));
    setWindowTitle(QStringLiteral("Tutorial"));
    MakeToolWindow(*this);
    setFixedSize(TwipsToPixels(TutorialBoxWidth), TwipsToPixels(TutorialBoxHeight));
    setToolTip(QStringLiteral("Click here to stop the tutorial."));

    // The shadow first, so that the black caption lies over it.
    m_backgroundLabel = CaptionLabel(this, "backLbl", 75, QColor(224, 224, 224));
    m_foregroundLabel = CaptionLabel(this, "foreLbl", 60, Qt::black);

    m_moveTimer.setObjectName(QStringLiteral("MoveTimer"));
    // The 50 ms interval is scaled with the time factor: a factor of 0.1 gives 5 ms ticks.
    m_moveTimer.setInterval(static_cast<int>(std::lround(MoveTimerInterval * timeScale)));
    connect(&m_moveTimer, &QTimer::timeout, this, &TutorialTextBox::MoveTimerTicked);

    DrawBackground();
    PlaceAt(CentredBoxLeft(screen.FullScreenWorkWidth), CentredBoxTop(screen.MaximisedHeight));
    // The target starts at the box's own place, so the timer has nothing to do until MoveXY.
    m_targetX = m_left;
    m_targetY = m_top;
}

void TutorialTextBox::SetText(const QString& text) {
    m_foregroundLabel->setText(text);
    m_backgroundLabel->setText(text);
}

QString TutorialTextBox::Text() const {
    return m_foregroundLabel->text();
}

void TutorialTextBox::MoveXY(std::int32_t x, std::int32_t y) {
    bool set = false;
    // Only a value above KeepPosition sets that axis; if neither axis is set, the timer is not
    // started.
    if (x > KeepPosition) {
        m_targetX = x;
        set = true;
    }
    if (y > KeepPosition) {
        m_targetY = y;
        set = true;
    }
    if (set)
        m_moveTimer.start();
}

void TutorialTextBox::PlaceAt(std::int32_t left, std::int32_t top) {
    m_left = left;
    m_top = top;
    // The position is stored in twips before it is converted, so the next glide step starts from
    // the exact values.
    move(ScreenPoint(m_screen, left, top));
}

void TutorialTextBox::MoveTimerTicked() {
    const GlideStep step = NextGlideStep(m_left, m_top, m_targetX, m_targetY);
    // The arrival tick still places the box, at the same position, before the timer stays stopped.
    if (step.Arrived)
        m_moveTimer.stop();
    PlaceAt(step.Left, step.Top);
}

// A top of −2055 puts the lower edge at 0, above the work area; a top of −2054 leaves one twip
// inside it.
bool TutorialTextBox::AboveWorkArea() const {
    // Measured from the work area, not the screen: a panel along the top of the screen lies
    // outside it, and a box stopped over the panel would still be in sight there.
    return m_top + TutorialBoxHeight <= 0;
}

void TutorialTextBox::mousePressEvent(QMouseEvent* event) {
    // Every press is accepted, but only the left button emits Clicked.
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT Clicked();
}

void TutorialTextBox::DrawBackground() {
    // Drawn once: diagonal lines from the top edge down to the left, each a little bluer.
    const int width = this->width();
    const int height = this->height();
    m_background = QPixmap(width, height);
    m_background.fill(Qt::white);
    QPainter painter(&m_background);
    // Lines run from (x, 0) down to (x − width, height), so x up to twice the width covers the
    // whole box. The colour is asked for in twips so that the ratio x / (2 × width) stays the
    // same.
    for (int x = 0; x <= 2 * width; ++x) {
        painter.setPen(ToQColor(GradientColour(x * TwipsPerPixel, width * TwipsPerPixel)));
        painter.drawLine(x, 0, x - width, height);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Width − 1 and height − 1 keep the right and bottom edges of the border inside the pixmap.
    painter.drawRect(0, 0, width - 1, height - 1); // Border
}

void TutorialTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

} // namespace vm
