#pragma once

#include "core/print/print_page.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <optional>

class QPagedPaintDevice;

namespace vm {

// The print font (Liberation Sans) at a size in points, sized in twips for a painter
// that draws in twips.
QFont PrintFont(std::int32_t points);

// Text measures of the print font in twips.
TextMeasure PrintTextMeasure();

// The printable area of a page of the device, in whole twips.
QSize PrintableTwips(const QPagedPaintDevice& device);

// Paints a laid-out printout on the device, page by page, in twips from the corner of the
// printable area. Returns what went wrong, or nothing.
std::optional<QString> PaintDocument(QPagedPaintDevice& device, const PrintDocument& document);

} // namespace vm
