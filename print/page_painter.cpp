/*
 * Paints a laid-out printout on a paged device and supplies the matching print font and text
 * measures. The painter is scaled so that one logical unit is a twip, which is why PrintFont sets
 * its pixel size in twips. TextMeasure measures with the same font, so layout widths agree with
 * what PaintDocument draws. New pages are started only as operations with higher page numbers
 * arrive.
 */
#include "print/page_painter.h"

#include "platform/colour_conversion.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace vm {

namespace {

constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerInch = 1440.0;
// Grid lines: one dot of a 300-dpi printer.
constexpr double LineWidthTwips = 4.8;

} // namespace

QFont PrintFont(std::int32_t points) {
    QFont font = SansFont(10);
    // Example: 10 points give a pixel size of 200, which the twip-scaled painter draws as 200
    // twips, that is 10 points.
    font.setPixelSize(static_cast<int>(points * TwipsPerPoint));
    // These "pixels" are twips, not device pixels, so fitting glyphs to that grid would only
    // distort their widths.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextMeasure PrintTextMeasure() {
    TextMeasure measure;
    measure.Width = [](std::string_view text, std::int32_t points) {
        const QFontMetricsF metrics(PrintFont(points));
        // The text arrives as UTF-8 and widths are rounded to whole twips, the unit the layout
        // works in.
        return static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))));
    };
    measure.Height = [](std::int32_t points) {
        return static_cast<std::int32_t>(std::lround(QFontMetricsF(PrintFont(points)).height()));
    };
    return measure;
}

QSize PrintableTwips(const QPagedPaintDevice& device) {
    // paintRect is the page minus its margins; 20 twips per point turns it into twips, truncated.
    // Example: 576 points across give 11520 twips.
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    return {static_cast<int>(area.width() * TwipsPerPoint),
            static_cast<int>(area.height() * TwipsPerPoint)};
}

std::optional<QString> PaintDocument(QPagedPaintDevice& device, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("The printer could not be opened.");
    // Example: at 600 dpi the scale is 600/1440, so 1440 twips (one inch) span 600 device pixels.
    painter.scale(device.logicalDpiX() / TwipsPerInch, device.logicalDpiY() / TwipsPerInch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidthF(LineWidthTwips);
    std::int32_t page = 0;
    for (const PrintOp& op : document.Ops) {
        // Operations are expected in page order. A gap of several pages emits blank pages, and an
        // operation for an earlier page is drawn on the current one.
        while (op.Page > page) {
            if (!device.newPage()) {
                // The painter is ended before the error is returned, so it is not left active on
                // the device.
                painter.end();
                return QStringLiteral("A new page could not be started.");
            }
            ++page;
        }
        const QColor colour = ToQColor(op.Colour);
        switch (op.OpKind) {
        case PrintOp::Kind::Fill:
            // The rectangle is built from its two corner points, so both op corners lie inside the
            // filled area.
            painter.fillRect(QRect(QPoint(op.X, op.Y), QPoint(op.X2, op.Y2)), colour);
            break;
        case PrintOp::Kind::Line:
            pen.setColor(colour);
            painter.setPen(pen);
            painter.drawLine(QPoint(op.X, op.Y), QPoint(op.X2, op.Y2));
            break;
        case PrintOp::Kind::Text: {
            const QFont font = PrintFont(op.Points);
            painter.setFont(font);
            painter.setPen(colour);
            // drawText puts the baseline at the given point, so the ascent is added to make op.Y
            // the text's top edge.
            painter.drawText(QPointF(op.X, op.Y + QFontMetricsF(font).ascent()),
                             QString::fromStdString(op.Text));
            break;
        }
        }
    }
    if (!painter.end())
        return QStringLiteral("The printout could not be finished.");
    return std::nullopt;
}

} // namespace vm
