/*
 * The handle above the column turns a left-button drag into moves of the saved list place. The
 * press stops any slide and records where in the handle it was grabbed. Each move shifts ListLeft
 * and ListTop by the mouse's travel from that point and places the whole column again. The release
 * decides docking, snaps a docked column to the top right, redraws the pattern and saves the
 * settings. The Qt mouse handlers only turn positions into twips inside the handle and pass them
 * to the three public drag methods.
 */
#include "display/list_handle.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "core/files/file_error.h"
#include "core/store/settings_file.h"
#include "display/list_display.h"
#include "display/list_geometry.h"
#include "display/list_panel.h"
#include "platform/prompt_service.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

ListHandle::ListHandle(ListDisplay& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_display(display) {
    setObjectName(QStringLiteral("BackingHandle"));
    MakeToolWindow(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(TwipsToPixels(HandleWidth), TwipsToPixels(HandleHeight));
    setCursor(Qt::SizeAllCursor);
}

void ListHandle::DrawPattern() {
    m_patternDocked = m_display.State().Settings.ListDocked;
    update();
}

void ListHandle::SetPositionTwips(std::int32_t left, std::int32_t top) {
    m_left = left;
    m_top = top;
    move(ScreenPoint(m_display.State().Screen, left, top));
}

void ListHandle::HandleMousePressed(std::int32_t x, std::int32_t y) {
    // HandleDragging is shared: while it is set, ComputeListPlacement does not pin a docked
    // column, so the column follows the mouse.
    m_display.HandleDragging = true;
    m_dragX = x;
    m_dragY = y;
    m_display.Panel().StopSliding();
}

void ListHandle::HandleMouseMoved(std::int32_t x, std::int32_t y) {
    if (!m_display.HandleDragging)
        return;
    Settings& settings = m_display.State().Settings;
    // The handle moves with the column, so the local position returns near the grab point after
    // each placing. Its difference from that point is the travel since the last move.
    settings.ListLeft += x - m_dragX;
    settings.ListTop += y - m_dragY;
    m_display.Panel().PlaceList();
}

void ListHandle::HandleMouseReleased() {
    AppState& state = m_display.State();
    Settings& settings = state.Settings;
    ListPanel& panel = m_display.Panel();

    m_display.HandleDragging = false;
    // Sets ListDocked from where the drop left ListLeft.
    panel.IsNearRightEdge();
    if (settings.ListDocked) {
        settings.ListTop = 0;
        // A docked column goes to the top with its right edge at the work area's edge. With
        // SlideProjects 1 it also starts sliding out.
        settings.ListLeft = state.Screen.FullScreenWorkWidth - panel.WidthTwips();
        if (settings.SlideProjects == 1)
            panel.StartSlideOut();
    } else {
        panel.StopSliding();
    }
    // A free column dragged above the screen has its saved top brought back to 0.
    settings.ListTop = std::max(settings.ListTop, 0);
    // Only a docked column is placed again here; a free one already stands where the last move put
    // it.
    if (settings.ListDocked)
        panel.PlaceList();
    panel.SetRightBorders(!settings.ListDocked);
    DrawPattern();
    // A failed save leaves the new place in memory and shows the error's details.
    if (const auto error = SaveSettings(state, SettingsFile::Portable)) {
        m_display.Prompts().ShowMessage(
            QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
                QString::fromStdString(ErrorDetails(*error)),
            QStringLiteral("Error"), MessageIcon::Stop);
    }
}

QPoint ListHandle::LocalTwips(const QMouseEvent& event) const {
    const QPoint at = ScreenTwips(m_display.State().Screen, event.globalPosition().toPoint());
    return {at.x() - m_left, at.y() - m_top};
}

void ListHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = LocalTwips(*event);
    HandleMousePressed(at.x(), at.y());
}

void ListHandle::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = LocalTwips(*event);
    HandleMouseMoved(at.x(), at.y());
}

void ListHandle::mouseReleaseEvent(QMouseEvent* event) {
    // A release with another button, or one without a press on this handle, is ignored.
    if (event->button() != Qt::LeftButton || !m_display.HandleDragging)
        return;
    HandleMouseReleased();
}

void ListHandle::paintEvent(QPaintEvent* /*event*/) {
    // Docked and free handles swap system colours.
    const QColor background = m_patternDocked ? ButtonFaceColour() : ActiveTitleColour();
    const QColor dots = m_patternDocked ? InactiveTitleColour() : ButtonShadowColour();
    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setPen(dots);
    // Dashes 15 twips long are drawn every 30 twips, across and down, starting 15 twips in.
    for (std::int32_t y = 15; y < HandleHeight; y += 30) {
        for (std::int32_t x = 15; x < HandleWidth; x += 30)
            painter.drawLine(TwipsPoint(x, y), TwipsPoint(x + 15, y));
    }
    painter.setPen(Qt::black);
    const int right = TwipsToPixels(HandleWidth - 15);
    const int bottom = TwipsToPixels(HandleHeight - 15);
    painter.drawLine(0, 0, 0, bottom);
    // A docked handle draws only its left line; a free one also gets its top and right lines.
    if (!m_patternDocked) {
        painter.drawLine(right, 0, right, bottom);
        painter.drawLine(0, 0, right, 0);
    }
}

} // namespace vm
