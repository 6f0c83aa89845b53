#pragma once

#include <QString>
#include <vector>

namespace vm {

// The device that writes the printout to a PDF file the user names.
inline const QString PdfFilePrinterName = QStringLiteral("PDF file");

// The system's printers in the order Qt lists them, then "PDF file", so that every user
// can print.
std::vector<QString> AvailablePrinterNames();

} // namespace vm
