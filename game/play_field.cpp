/*
 * A Qt widget that paints a GameState it neither owns nor changes, handed in as a pointer through
 * SetGame; without one it stays black. Shapes from game_drawing are drawn in twips under a scaled
 * painter. The transform is then reset so score text is placed in pixels. Keys are accepted so
 * they stay with the widget, except Escape.
 */
#include "game/play_field.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include "core/twips.h"
#include "game/game_drawing.h"
#include "game/game_rules.h"
#include "platform/fonts.h"

namespace vm {

namespace {

QColor ToQColor(const GameColour& colour) {
    return {colour.Red, colour.Green, colour.Blue};
}

void DrawLine(QPainter& painter, const GameLine& line, int width) {
    QPen pen(ToQColor(line.Colour));
    pen.setCosmetic(true); // widths in pixels under the twips scale
    pen.setWidth(width);
    // A flat cap ends each line at its endpoints instead of extending it by half the pen width.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(line.X1, line.Y1, line.X2, line.Y2));
}

} // namespace

PlayField::PlayField(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GameBox"));
    // The black fill paints every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus from both Tab and click lets key events reach this widget.
    setFocusPolicy(Qt::StrongFocus);
    setFont(SansFont(8.25));
}

void PlayField::SetGame(const GameState* game) {
    // Only the pointer is kept: the state must outlive its use here, and nullptr clears it. Later
    // changes to the state show only when a repaint is requested.
    m_game = game;
    update();
}

void PlayField::paintEvent(QPaintEvent* event) {
    static_cast<void>(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_game == nullptr)
        return;
    const GameState& game = *m_game;
    // Antialiasing is off so one-pixel lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // After this, coordinates are twips, and each TwipsPerPixel twips draw as one pixel.
    painter.scale(1.0 / TwipsPerPixel, 1.0 / TwipsPerPixel);

    for (int id = 0; id < 2; ++id) {
        for (const GameLine& line : BaseLines(game, id))
            DrawLine(painter, line, 1);
    }
    for (int id = 0; id < 2; ++id) {
        const GameBase& base = game.Bases[static_cast<std::size_t>(id)];
        QPen pen(ToQColor(ShieldColour(base.Shield)));
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // An outline only, centred on the base's middle, with a radius of 168 twips.
        painter.drawEllipse(QPointF(ShieldCentreX(game, id), base.Y + GameBaseHeight / 2),
                            ShieldRadius, ShieldRadius);
    }
    // Shots are filled discs with no outline.
    painter.setPen(Qt::NoPen);
    for (const GameShot& shot : game.Shots) {
        if (!shot.Active)
            continue;
        painter.setBrush(ToQColor(ShotColour(shot.Speed, game.Settings.ShotSpeed)));
        painter.drawEllipse(QPointF(shot.X, shot.Y), ShotRadius, ShotRadius);
    }
    painter.setBrush(Qt::NoBrush);
    for (const GameLine& bar : HudBars(game))
        DrawLine(painter, bar, 2);

    // The scores in pixels, with the font's top at the given twips.
    painter.resetTransform();
    painter.setPen(Qt::white);
    // drawText places the baseline, so adding the ascent puts the font's top at the requested
    // height.
    const int ascent = painter.fontMetrics().ascent();
    const auto score = [&](std::int32_t x, std::int32_t losses) {
        // The top lies 225 twips above the bottom, just above the highest bar at SH - 180.
        painter.drawText(QPoint(x / TwipsPerPixel, (game.SH - 225) / TwipsPerPixel + ascent),
                         QString::fromStdString(ScoreText(losses)));
    };
    // Each player's score is the opponent's losses, printed beside the player's bars.
    score(480, game.Bases[1].Losses);
    // The left score starts just past a full 450-twip bar. The right one sits HudBarLength plus
    // 195 twips in from the right edge.
    score(game.SW - HudBarLength - 195, game.Bases[0].Losses);
}

// An ignored event passes on to the parent widget; an accepted one stops here.
void PlayField::keyPressEvent(QKeyEvent* event) {
    // Escape still leaves the dialog; every other key belongs to the game.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

void PlayField::keyReleaseEvent(QKeyEvent* event) {
    // Releases are accepted too, so none of them reach the parent.
    event->accept();
}

} // namespace vm
