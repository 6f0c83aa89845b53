/*
 * Builds the pop-up menu window: thirteen labels placed from a table of tops, each bound to a
 * command from the display's actions, or enabled only when that command exists. The mouse reaches
 * the menu through an event filter on the labels, and keys through KeyPressed. Both go through
 * HoverEntry, which paints one highlighted label and records it in m_highlighted, and ChooseEntry,
 * which hides the menu and runs the command. A menu opened by a key grabs the keyboard until it
 * becomes active or hides. A menu opened with autoHide closes when it is deactivated.
 */
#include "display/popup_menu.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include "display/list_display.h"
#include "display/menu_rules.h"
#include "platform/fonts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

namespace {

constexpr int ViewSwitchIndex = ViewSwitchEntry;
// Labels are 2790 twips wide against a 2700-twip window, so each one runs slightly past the right
// edge.
constexpr std::int32_t EntryWidth = 2790;
constexpr std::int32_t EntryHeight = 315;

// An entry's index and its top in twips. The tops step by 300, with wider gaps where a separator
// line sits.
struct EntryPlace {
    int Index;
    std::int32_t Top;
};

// From top to bottom; the view-switch caption is set when the menu loads.
constexpr std::array<EntryPlace, PopupMenu::EntryCount> EntryPlaces = {{
    {9, 15},
    {3, 315},
    {4, 615},
    {2, 915},
    {1, 1215},
    {6, 1515},
    {8, 1860},
    {7, 2160},
    {11, 2460},
    {12, 2760},
    {0, 3105},
    {5, 3405},
    {10, 3705},
}};

// Each line starts where the entry above it ends: 1515 + 315 = 1830 and 2760 + 315 = 3075.
constexpr std::array<std::int32_t, 2> SeparatorTops = {1830, 3075};

// A menu entry: its caption with the access key underlined, painted over the label's own
// drawing so the caption stays plain text.
class MenuEntryLabel final : public QLabel {
public:
    MenuEntryLabel(int index, QWidget* parent) : QLabel(parent), m_index(index) {}

protected:
    // The underline is drawn by hand so that the label's text stays plain.
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        const QString caption = text();
        const int position = AccessKeyPosition(m_index, caption);
        if (position < 0)
            return;
        const QFontMetrics metrics(font());
        const QRect area = contentsRect();
        const int left = area.left() + metrics.horizontalAdvance(caption.left(position));
        const int width = metrics.horizontalAdvance(caption.at(position));
        // This recomputes the line's vertical place for AlignVCenter, so the underline meets the
        // drawn letter.
        const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
        const int y = baseline + std::max(1, metrics.underlinePos());
        QPainter painter(this);
        // The underline takes the WindowText colour of the label's current state, which PaintEntry
        // sets, so it matches the highlighted, normal or grey caption.
        painter.fillRect(QRect(left, y, width, std::max(1, metrics.lineWidth())),
                         palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText));
    }

private:
    int m_index;
};

} // namespace

PopupMenu::PopupMenu(ListDisplay& display, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_display(display) {
    setObjectName(QStringLiteral("MenuF"));
    setWindowTitle(QStringLiteral("Menu"));
    // The menu is opened by a click or a key and closes when the focus leaves it, so it takes
    // the focus; its keys come to the menu itself, as its entries take none.
    MakeToolWindow(*this, ToolFocus::WhenActivated);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(TwipsToPixels(MenuWidth), TwipsToPixels(MenuHeight));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, ButtonFaceColour());
    setPalette(background);

    // Each label is stored in the slot of its entry index, not its table position, so that
    // Entry(index) and IndexOf work by index. Mouse tracking makes moves arrive with no button
    // held. The filter lets the menu see those moves.
    for (const EntryPlace& place : EntryPlaces) {
        auto* entry = new MenuEntryLabel(place.Index, this);
        entry->setText(MenuEntryCaption(place.Index, m_display.State().ViewMode));
        entry->setObjectName(QStringLiteral("Buttl%1").arg(place.Index));
        entry->setGeometry(TwipsRect(0, place.Top, EntryWidth, EntryHeight));
        entry->setTextFormat(Qt::PlainText);
        entry->setFont(SansFont(9.75));
        entry->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        entry->setAutoFillBackground(true);
        entry->setMouseTracking(true);
        entry->installEventFilter(this);
        m_entryLabels[static_cast<std::size_t>(place.Index)] = entry;
    }
    for (const std::int32_t top : SeparatorTops) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // Two pixels tall, expressed in twips, so that the sunken line shows both of its shades.
        line->setGeometry(TwipsRect(0, top, MenuWidth, 2 * TwipsPerPixel));
    }
    Load();
}

// Run at every opening, because the view and the set of available commands can change between
// openings.
void PopupMenu::Load() {
    m_entryLabels[ViewSwitchIndex]->setText(ViewSwitchCaption(m_display.State().ViewMode));
    for (int index = 0; index < EntryCount; ++index) {
        const bool available = index == ViewSwitchIndex ? m_display.Actions().DueDateViewAvailable
                                                        : static_cast<bool>(CommandOf(index));
        Entry(index)->setEnabled(available);
    }
    // This clears any highlight left over from the last opening.
    Reset();
}

void PopupMenu::Display(std::int32_t mX, std::int32_t mY, std::int32_t altY, bool autoHide) {
    m_autoHide = autoHide;
    // The placement works in twips, and ScreenPoint converts it against the same screen measures.
    const TwipPoint place = MenuPlacement(mX, mY, altY, m_display.State().Screen);
    move(ScreenPoint(m_display.State().Screen, place.X, place.Y));
    show();
    raise();
    // Activation and focus send the keys to keyPressEvent; with autoHide, losing activation later
    // closes the menu.
    activateWindow();
    setFocus();
}

void PopupMenu::TakeKeyboard() {
    if (m_highlighted < 0)
        HoverEntry(NextMenuEntry(-1, 1, [this](int index) { return Entry(index)->isEnabled(); }));
    // The grab is taken only while the menu is shown but not yet active. The flag keeps it from
    // being taken twice. WindowActivate and hideEvent release it.
    if (isVisible() && !isActiveWindow() && !m_keyboardTaken) {
        grabKeyboard();
        m_keyboardTaken = true;
    }
}

bool PopupMenu::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const auto available = [this](int index) {
        return Entry(index)->isEnabled();
    };
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool down = key == Qt::Key_Down || key == Qt::Key_Home;
        // Home and End start from "none", so they reach the first or last available entry. End
        // starts past the bottom with step -1, for example.
        const int from = key == Qt::Key_Home || key == Qt::Key_End ? -1 : m_highlighted;
        const int next = NextMenuEntry(from, down ? 1 : -1, available);
        if (next >= 0)
            HoverEntry(next);
        // The key counts as used even when nothing moves, so it is not passed on.
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_highlighted >= 0)
            ChooseEntry(m_highlighted);
        return true;
    case Qt::Key_Escape:
        CloseMenu();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (LeaveSideways) {
            // The handler is copied before the menu closes, so the call no longer goes through the
            // menu's own member.
            const std::function<void(int step)> leave = LeaveSideways;
            CloseMenu();
            leave(key == Qt::Key_Left ? -1 : 1);
        }
        return true;
    default:
        break;
    }
    // A letter is an access key only without Ctrl or Meta. Key_A to Key_Z map to capitals, for
    // example Key_Y to 'Y' to entry 2. An unknown or unavailable letter is still swallowed.
    if (key >= Qt::Key_A && key <= Qt::Key_Z &&
        !modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier)) {
        const int index = EntryOfAccessKey(QChar(u'A' + (key - Qt::Key_A)));
        if (index >= 0 && available(index)) {
            HoverEntry(index);
            ChooseEntry(index);
        }
        return true;
    }
    return false;
}

void PopupMenu::CloseMenu() {
    // Hiding first runs hideEvent, which gives up a keyboard grab before the window closes.
    hide();
    Reset();
    close();
}

void PopupMenu::Reset() {
    for (int index = 0; index < EntryCount; ++index)
        PaintEntry(index, false);
    m_highlighted = -1;
}

// Out of range gives nullptr, and the callers below check for that.
QLabel* PopupMenu::Entry(int index) const {
    if (index < 0 || index >= EntryCount)
        return nullptr;
    return m_entryLabels[static_cast<std::size_t>(index)];
}

void PopupMenu::HoverEntry(int index) {
    QLabel* hovered = Entry(index);
    // A disabled entry is never highlighted, so m_highlighted only ever names an available entry
    // or -1.
    if (hovered == nullptr || !hovered->isEnabled())
        return;
    for (int other = 0; other < EntryCount; ++other)
        PaintEntry(other, other == index);
    m_highlighted = index;
}

void PopupMenu::ChooseEntry(int index) {
    QLabel* chosen = Entry(index);
    if (chosen == nullptr || !chosen->isEnabled())
        return;
    // The refresh or the command may destroy the menu, so self is checked before the menu is
    // touched again.
    const QPointer<PopupMenu> self(this);
    hide();
    if (index == ViewSwitchIndex) {
        AppState& state = m_display.State();
        // The mode flips before the refresh, so the rebuilt display shows the new view. The
        // caption then names the other view again.
        state.ViewMode =
            state.ViewMode == ViewMode::DueDates ? ViewMode::Normal : ViewMode::DueDates;
        const ViewMode viewMode = state.ViewMode;
        if (m_display.Actions().RefreshDisplay)
            m_display.Actions().RefreshDisplay();
        if (self)
            chosen->setText(ViewSwitchCaption(viewMode));
    } else if (const std::function<void()> command = CommandOf(index)) {
        command();
    }
    if (self)
        Reset();
}

bool PopupMenu::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index >= 0) {
        if (event->type() == QEvent::MouseMove) {
            HoverEntry(index);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* release = static_cast<QMouseEvent*>(event);
            // A release is counted only inside the label, so a press dragged off the entry runs
            // nothing. Consuming it stops the label handling it further.
            if (Entry(index)->rect().contains(release->position().toPoint())) {
                ChooseEntry(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PopupMenu::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_keyboardTaken) {
        // Active, the menu has the keys through the focus; other programs get theirs back
        // should it lose it.
        releaseKeyboard();
        m_keyboardTaken = false;
    }
    // An auto-hiding menu closes as soon as another window becomes active.
    if (event->type() == QEvent::WindowDeactivate && m_autoHide)
        CloseMenu();
    return QWidget::event(event);
}

void PopupMenu::keyPressEvent(QKeyEvent* event) {
    if (KeyPressed(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void PopupMenu::hideEvent(QHideEvent* event) {
    if (m_keyboardTaken) {
        releaseKeyboard();
        m_keyboardTaken = false;
    }
    QWidget::hideEvent(event);
}

std::function<void()> PopupMenu::CommandOf(int index) const {
    const DisplayActions& actions = m_display.Actions();
    switch (index) {
    case 0:
        return actions.ShowAbout;
    case 1:
        return actions.ShowOptions;
    case 2:
        return actions.ShowHistory;
    case 3:
        if (!actions.SynchroniseBackup)
            return {};
        // The menu's entry always synchronises in the Norm direction, so the action is wrapped
        // rather than handed over as it is.
        return [synchronise = actions.SynchroniseBackup] {
            synchronise(SyncDirection::Norm);
        };
    case 5:
        return actions.ShowHelp;
    case 6:
        return actions.ShowPrint;
    case 7:
        return actions.ImportProjects;
    case 8:
        return actions.ExportProjects;
    case 9:
        return actions.ShowCalendar;
    case 10:
        return actions.ShowTutorials;
    case 11:
        return actions.ShowCalendarFeeds;
    case 12:
        return actions.ExportCalendar;
    // Index 4 falls here: the view switch has no command of its own, and ChooseEntry handles it.
    default:
        return {};
    }
}

// A linear search over the thirteen labels. -1 means the watched object is not an entry.
int PopupMenu::IndexOf(const QObject* entry) const {
    for (int index = 0; index < EntryCount; ++index) {
        if (m_entryLabels[static_cast<std::size_t>(index)] == entry)
            return index;
    }
    return -1;
}

void PopupMenu::PaintEntry(int index, bool highlighted) {
    QLabel* entry = Entry(index);
    QPalette colours = entry->palette();
    colours.setColor(QPalette::Window, highlighted ? HighlightColour() : ButtonFaceColour());
    colours.setColor(QPalette::WindowText,
                     highlighted ? HighlightTextColour() : ButtonTextColour());
    // The theme's own grey for what is unavailable: the shadow colour vanishes on a dark face.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, GrayTextColour());
    entry->setPalette(colours);
}

} // namespace vm
