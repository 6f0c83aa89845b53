#include "display/popup_menu.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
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

constexpr int ViewSwitchIndex = 4;
constexpr std::int32_t EntryWidth = 2790;
constexpr std::int32_t EntryHeight = 315;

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

constexpr std::array<std::int32_t, 2> SeparatorTops = {1830, 3075};

QString FixedCaption(int index) {
    switch (index) {
    case 0:
        return QStringLiteral(" About...");
    case 1:
        return QStringLiteral(" Options...");
    case 2:
        return QStringLiteral(" History...");
    case 3:
        return QStringLiteral(" Check Backup Drive Now");
    case 5:
        return QStringLiteral(" Help...");
    case 6:
        return QStringLiteral(" Print...");
    case 7:
        return QStringLiteral(" Import Projects...");
    case 8:
        return QStringLiteral(" Export Projects...");
    case 9:
        return QStringLiteral(" Calendar...");
    case 10:
        return QStringLiteral(" Tutorials...");
    case 11:
        return QStringLiteral(" Calendar Feeds...");
    case 12:
        return QStringLiteral(" Export Calendar File...");
    default:
        return {};
    }
}

} // namespace

PopupMenu::PopupMenu(ListDisplay& display, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_display(display) {
    setObjectName(QStringLiteral("MenuF"));
    setWindowTitle(QStringLiteral("Menu"));
    // The menu is opened by a click and closes when the focus leaves it, so it takes the focus.
    MakeToolWindow(*this, ToolFocus::WhenActivated);
    setFixedSize(TwipsToPixels(MenuWidth), TwipsToPixels(MenuHeight));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, ButtonFaceColour());
    setPalette(background);

    for (const EntryPlace& place : EntryPlaces) {
        auto* entry = new QLabel(FixedCaption(place.Index), this);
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
        line->setGeometry(TwipsRect(0, top, MenuWidth, 2 * TwipsPerPixel));
    }
    Load();
}

void PopupMenu::Load() {
    m_entryLabels[ViewSwitchIndex]->setText(ViewSwitchCaption(m_display.State().ViewMode));
    for (int index = 0; index < EntryCount; ++index) {
        const bool available = index == ViewSwitchIndex ? m_display.Actions().DueDateViewAvailable
                                                        : static_cast<bool>(CommandOf(index));
        Entry(index)->setEnabled(available);
    }
    Reset();
}

void PopupMenu::Display(std::int32_t mX, std::int32_t mY, std::int32_t altY, bool autoHide) {
    m_autoHide = autoHide;
    const TwipPoint place = MenuPlacement(mX, mY, altY, m_display.State().Screen);
    move(ScreenPoint(m_display.State().Screen, place.X, place.Y));
    show();
    raise();
    activateWindow();
}

void PopupMenu::Reset() {
    for (int index = 0; index < EntryCount; ++index)
        PaintEntry(index, false);
}

QLabel* PopupMenu::Entry(int index) const {
    if (index < 0 || index >= EntryCount)
        return nullptr;
    return m_entryLabels[static_cast<std::size_t>(index)];
}

void PopupMenu::HoverEntry(int index) {
    QLabel* hovered = Entry(index);
    if (hovered == nullptr || !hovered->isEnabled())
        return;
    for (int other = 0; other < EntryCount; ++other)
        PaintEntry(other, other == index);
}

void PopupMenu::ChooseEntry(int index) {
    QLabel* chosen = Entry(index);
    if (chosen == nullptr || !chosen->isEnabled())
        return;
    const QPointer<PopupMenu> self(this);
    hide();
    if (index == ViewSwitchIndex) {
        AppState& state = m_display.State();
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
            if (Entry(index)->rect().contains(release->position().toPoint())) {
                ChooseEntry(index);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PopupMenu::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && m_autoHide) {
        hide();
        Reset();
        close();
    }
    return QWidget::event(event);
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
    default:
        return {};
    }
}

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
