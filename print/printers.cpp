/*
 * Returns Qt's printer names in their listed order, with the PDF file device appended last, so the
 * list is never empty.
 */
#include "print/printers.h"

#include <QPrinterInfo>

namespace vm {

std::vector<QString> AvailablePrinterNames() {
    std::vector<QString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name);
    names.push_back(PdfFilePrinterName);
    return names;
}

} // namespace vm
