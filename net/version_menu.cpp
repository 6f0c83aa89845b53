/*
 * Paints the version titles as rows of 300 twips on a shadow-coloured strip, with the selected row
 * on a white band. Each mouse release's height is passed in twips to MouseReleased, for the owner
 * to turn into a row.
 */
#include "net/version_menu.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/screen_measures.h"
#include "platform/system_colours.h"

namespace vm {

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
            // The band runs from 60 to 315 twips into the row, and each edge is converted on its
            // own. For row 1 it spans TwipsToPixels(360) to TwipsToPixels(615).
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
    // MouseReleased may be unset, and then clicks do nothing.
    if (MouseReleased)
        MouseReleased(PixelsToTwips(static_cast<int>(event->position().y())));
}

} // namespace vm
