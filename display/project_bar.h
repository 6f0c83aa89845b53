#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/store/records.h"
#include "platform/painted_captions.h"

namespace vm {

class ListDisplay;
struct AppState;
struct ProjectRecord;

// Who drives a bar's timers: its own, or the column's shared clock (BarClock).
enum class BarTiming { OwnTimers, ColumnClock };

// The regions of a bar that answer the mouse: the title and the time left show their tips; a
// click on the title or on the bar itself opens the project, one on the weighting or on the
// time left does not.
enum class BarRegion { Bar, Title, Weighting, TimeLeft };

// What a bar shows for one project, and where.
struct BarContent {
    QString Title{};
    std::int32_t DaysToGo = 0;
    // The subject's colour.
    vm::Colour Colour;
    // In twips: inside the panel for a bar of the column, on the screen for a free one.
    std::int32_t Top = 0;
    QString DueTip{};
    // Drawn faintly behind the texts.
    QString Subject{};
    std::int32_t Weighting = 0;
    ProjectClass Class = ProjectClass::Normal;
    // True for a bar of the column: it becomes the panel's child. A free bar (the due date
    // map's) stays a window of its own at the left edge its owner gave it.
    bool InColumn = false;
    bool AllowClick = false;
    // Nothing for a project without notes: the title then has no tip.
    QString NotesTip{};
};

// What the bar of project shows, in its subject's colour; a click opens the project. Where the
// bar stands (Top, InColumn) is the caller's to set.
BarContent BarContentOf(const AppState& state, const ProjectRecord& project);

// One project's bar: title, weighting and time left on the subject's colour; flashes when
// the project is due soon and closes itself once it no longer stands for its project. The
// bar draws all of it itself: a flash step repaints one widget, not a tree of them.
class ProjectBar final : public QWidget, public PaintsCaptions {
    Q_OBJECT
public:
    explicit ProjectBar(ListDisplay& display, BarTiming timing = BarTiming::OwnTimers);

    void Display(const BarContent& content);

    // The project's index in ProjectList (the window's tag).
    std::int32_t ProjectIndex() const { return m_projectIndex; }
    void SetProjectIndex(std::int32_t index) { m_projectIndex = index; }

    // The bar's top minus the panel's top at the time of Display; scrolling is relative to it.
    std::int32_t Origin() const { return m_origin; }
    void SetOrigin(std::int32_t origin) { m_origin = origin; }

    bool RightBorderVisible() const { return m_rightBorderVisible; }
    void SetRightBorderVisible(bool visible);

    // What the bar shows since the last Display: the texts as drawn (the title and the
    // watermark shortened to their room), their colours and the tips.
    QString TitleText() const { return m_title.Text; }
    QString WeightingText() const { return m_weighting.Text; }
    QString DaysText() const { return m_days.Text; }
    QString WatermarkText() const { return m_watermark.Text; }
    QString NotesTip() const { return m_notesTip; }
    QString DueTip() const { return m_dueTip; }
    QColor TextColour() const { return m_textColour; }
    // The title's colour and font: those of the texts, or faded and struck through when the
    // project is complete.
    QColor TitleColour() const { return m_titleColour; }
    QFont TitleFont() const { return m_titleFont; }
    QColor WatermarkTextColour() const { return m_watermarkColour; }
    // Nothing for a normal project.
    std::optional<QColor> ClassMark() const { return m_classMark; }

    // Where each region lies, in the bar's pixels.
    static QRect TitleRect();
    static QRect WeightingRect();
    static QRect DaysRect();
    static QRect WatermarkRect();
    static QRect ClassMarkRect();
    // The line that edges a class mark on the side of the bar.
    static QRect ClassMarkOutlineRect();
    static QRect LeftBorderRect();
    static QRect RightBorderRect();
    // The title overlaps the weighting's left end and the time left its right end; each lies
    // over the weighting there.
    static BarRegion RegionAt(QPoint pixels);

    std::vector<PaintedCaption> Captions() const override;

    // Position in twips (inside the panel for a bar that belongs to it).
    void MoveTo(std::int32_t left, std::int32_t top);
    std::int32_t LeftTwips() const { return m_left; }
    std::int32_t TopTwips() const { return m_top; }

    Colour BaseColour() const { return m_baseColour; }
    QColor CurrentColour() const { return m_currentColour; }
    int FlashPause() const { return m_pauseSeconds; }
    bool AllowsClick() const { return m_allowClick; }
    // A dashed frame in the text colour: the bar the keys have reached from the menu bar.
    void SetKeyboardMark(bool shown);
    bool KeyboardMark() const { return m_keyboardMark; }

    // The timers' work; tests drive it directly.
    void FlashWaitTimerTicked();
    void FlashTimerTicked();
    void MonitorTimerTicked();

    // For the column's clock: what the bar's timers would be doing.
    bool SelfCheckDue() const;
    bool WaitingToFlash() const;
    bool Fading() const;
    // elapsedMs of the flash wait have passed; a tick of FlashWait once its interval is full.
    void SharedWaitTimerTicked(int elapsedMs);

    // Stops the timers, hides the bar and deletes it once control is back in the event loop.
    void CloseBar();
    bool Closed() const { return m_closed; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // One line of text in its box, laid out once per Display for all the repaints after.
    struct BarText {
        QString Text;
        QStaticText Layout;
        QRect Box;
    };

    void SetText(BarText& text, const QString& shown, const QFont& font, Qt::Alignment alignment);
    void DrawText(QPainter& painter, const BarText& text) const;
    void SetColour(const QColor& colour);
    void RunFlash(bool run);
    void RunFlashWait(bool run);

    ListDisplay& m_display;
    QTimer m_monitorTimer;
    QTimer m_flashTimer;
    QTimer m_flashWaitTimer;
    QFont m_textFont;
    QFont m_watermarkFont;
    QFont m_titleFont;
    BarText m_watermark;
    BarText m_weighting;
    BarText m_days;
    BarText m_title;
    QString m_notesTip;
    QString m_dueTip;
    QColor m_textColour;
    QColor m_titleColour;
    QColor m_watermarkColour;
    std::optional<QColor> m_classMark;
    bool m_rightBorderVisible = true;

    std::int32_t m_projectIndex = -1;
    std::int32_t m_origin = 0;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    Colour m_baseColour;
    QColor m_currentColour;
    ProjectClass m_classValue = ProjectClass::Normal;
    bool m_allowClick = false;
    bool m_keyboardMark = false;
    Colour m_flashColour;
    int m_flashStep = 0;
    int m_pauseSeconds = 0;
    int m_countedSeconds = 0;
    bool m_pressedForClick = false;
    bool m_closed = false;

    // With BarTiming::ColumnClock the timers above stay idle and hold only their intervals;
    // these say which of them would run.
    bool m_columnClock = false;
    bool m_monitorDue = false;
    bool m_waiting = false;
    bool m_fading = false;
    int m_waitElapsedMs = 0;
};

} // namespace vm
