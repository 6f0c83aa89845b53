/*
 * Builds and runs the about dialog: fixed labels placed in twips, a logo on a painted band that
 * darkens towards black, a link label, and a CreditsView scrolled by a 110 ms timer. Each tick
 * reads the held modifier keys and lets ScrollCredits move the shared CreditsScroll. When
 * ScrollCredits asks for it, the tick redraws the credits drawing through PrintLines, then hands
 * the new position to the view. The band's colours and the logo's shift come from MakeGradient
 * into m_gradient, which the paint handler reads.
 */
#include "guide/about_window.h"

#include "core/update/update_info.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/twip_form.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace vm {

namespace {

constexpr int FormWidth = 3840;
constexpr int FormHeight = 2940;
// The rows that fade at each edge of the credits window: two at 192/255, two at 96/255.
constexpr int BlendRows = 2;

// The bars of the band, in twips: their left edges, 45 wide, from above the window's top.
constexpr std::array<int, 10> BarLefts{2835, 2865, 2895, 2910, 2940, 2970, 3000, 3030, 3060, 3090};
// The band starts 60 twips above the window's top, so its upper end is never seen.
constexpr int BandTop = -60;
constexpr int BandHeight = 3435;
constexpr int LogoLeft = 3180;

} // namespace

CreditsView::CreditsView(QWidget* parent)
    : QWidget(parent), m_source(TwipsToPixels(2670), CreditsSourceHeight, QImage::Format_RGB32) {
    // The fill is the face colour, so rows that no line covers match the window around them.
    m_source.fill(ButtonFaceColour());
}

void CreditsView::SetScrollPos(std::int32_t pos) {
    m_scrollPos = pos;
    update();
}

void CreditsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = ButtonFaceColour();
    // With a negative ScrollPos the image is drawn lower down and the rows above it keep this
    // fill. At -117, for example, the drawing starts just below the window's bottom and nothing of
    // it shows.
    painter.fillRect(rect(), face);
    // The source rows from ScrollPos on; rows outside the drawing stay blank.
    painter.drawImage(QPoint(0, -m_scrollPos), m_source);
    // The edges fade into the window colour.
    for (const auto& [alpha, offset] : {std::pair{192, 0}, std::pair{96, BlendRows}}) {
        QColor veil = face;
        veil.setAlpha(alpha);
        // Top and bottom are veiled alike: rows 0 and 1 and the last two rows at alpha 192, then
        // rows 2 and 3 and the two rows above the last two at 96.
        painter.fillRect(0, offset, width(), BlendRows, veil);
        painter.fillRect(0, height() - BlendRows - offset, width(), BlendRows, veil);
    }
}

AboutWindow::AboutWindow(QWidget* parent, std::function<void(const QString& address)> openLink)
    : QDialog(parent, FixedDialogFlags(DialogBox::CloseBox)), m_openLink(std::move(openLink)),
      m_scrollTimer(this) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setFont(SansFont(8.25));
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    TwipForm form(*this);
    form.UseFont(12);
    form.Label("Label1", QStringLiteral("Vellumark"), {60, 60, 1995, 315});
    const UpdateVersion version = RunningVersion();
    form.UseFont(9.75);
    form.Label(
        "Label2",
        QString::fromStdString(AboutVersionText(version.Major, version.Minor, version.Revision)),
        {60, 390, 1935, 255});
    form.UseFont(8.25);
    form.Label("Label4", QStringLiteral("7th January 2008"), {45, 630, 2055, 195});

    m_view = new CreditsView(this);
    m_view->setObjectName(QStringLiteral("TextScrollBox"));
    m_view->setGeometry(TwipsRect(60, 900, 2715, 1755));

    // Up to the band (2775 rather than 2715 twips wide): Liberation Sans needs 2 pixels more
    // for this line than the box had.
    m_linkLabel = form.Label("lblLinks", QStringLiteral("Click here to visit the author's website"),
                             {60, 2700, 2775, 255});
    m_linkLabel->setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = m_linkLabel->palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    m_linkLabel->setPalette(linkPalette);
    m_linkLabel->installEventFilter(this);

    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName(QStringLiteral("Image1"));
    m_logoLabel->setToolTip(QStringLiteral("Developed by Harrowmere"));
    m_logoLabel->setAlignment(Qt::AlignCenter);
    const QRect logoPlace = TwipsRect(LogoLeft, 780, 615, 1365);
    // The pixmap is square, as wide as the logo's place; the centred alignment puts it midway down
    // the taller label.
    m_logoLabel->setPixmap(QApplication::windowIcon().pixmap(logoPlace.width(), logoPlace.width()));

    // The logo label must exist before MakeGradient, which moves it. The credits are drawn and the
    // scroll is reset before the timer starts, so the first tick begins from the initial position.
    PrintCredits();
    m_scroll = CreditsScroll{};
    m_view->SetScrollPos(m_scroll.ScrollPos);
    MakeGradient(ButtonFaceColour());

    m_scrollTimer.setObjectName(QStringLiteral("ScrollTImer"));
    m_scrollTimer.setInterval(110);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { ScrollTimerTicked(); });
    m_scrollTimer.start();
    CentreOnScreen(*this, ScreenArea::Available);
}

void AboutWindow::MakeGradient(const QColor& realColour) {
    // Qualified with vm:: because, inside the class, the member of the same name hides the free
    // function.
    m_gradient = vm::MakeGradient({realColour.red(), realColour.green(), realColour.blue()});
    m_logoLabel->setGeometry(TwipsRect(LogoLeft - m_gradient.LogoShiftTwips, 780, 615, 1365));
    update();
}

void AboutWindow::PrintLines(const std::vector<std::string>& left,
                             const std::vector<std::string>& right) {
    QImage& source = m_view->Source();
    // Refilling wipes whatever the previous pass drew, joke or credits.
    source.fill(ButtonFaceColour());
    QPainter painter(&source);
    painter.setFont(font());
    painter.setPen(ButtonTextColour());
    const int lineHeight = painter.fontMetrics().height();
    // Both columns use the same rows, line k at k times the font's height. A right-hand entry
    // therefore lands beside the left-hand line with the same index; the joke passes an empty
    // right list.
    for (std::size_t k = 0; k < left.size(); ++k)
        painter.drawText(QRect(0, static_cast<int>(k) * lineHeight, source.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(left[k]));
    for (std::size_t k = 0; k < right.size(); ++k)
        painter.drawText(QRect(0, static_cast<int>(k) * lineHeight, source.width(), lineHeight),
                         Qt::AlignRight | Qt::AlignTop, QString::fromStdString(right[k]));
    m_view->update();
}

void AboutWindow::PrintCredits() {
    PrintLines(CreditsLeft(), CreditsRight());
}

void AboutWindow::ScrollTimerTicked() {
    // Reads the modifiers held at this moment rather than following key events.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    const CreditsDrawing drawing =
        ScrollCredits(m_scroll, CreditsStep(keys.testFlag(Qt::ShiftModifier),
                                            keys.testFlag(Qt::ControlModifier)));
    if (drawing == CreditsDrawing::Joke)
        PrintLines(CreditsJoke(m_scroll.PassCount), {});
    else if (drawing == CreditsDrawing::Credits)
        PrintCredits();
    // The position is handed over on every tick, also when nothing was redrawn, so the view
    // repaints at the new row.
    m_view->SetScrollPos(m_scroll.ScrollPos);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < BarLefts.size(); ++i) {
        const BandColour& bar = m_gradient.Bars[i];
        painter.fillRect(TwipsRect(BarLefts[i], BandTop, 45, BandHeight),
                         QColor(bar.Red, bar.Green, bar.Blue));
    }
    // The black strip right of the ten bars is where the logo stands. MakeGradient moves the logo
    // 15 twips further left for each bar that is nearly black.
    painter.fillRect(TwipsRect(3120, BandTop, 735, BandHeight), Qt::black);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_linkLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_openLink) {
        // Only a left-button release over the link opens the site and is consumed. Without a
        // callback the event goes on to QDialog.
        m_openLink(QString::fromLatin1(WebSite));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vm
