#pragma once

#include "core/print/list_printout.h"
#include "core/store/settings.h"

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace vm {

struct AppState;
class PromptService;

// What the print options window asks to print, and where.
struct PrintRequest {
    enum class Kind { List, Calendar };
    QString Printer; // a name from AvailablePrinterNames
    Kind PrintoutKind = Kind::List;
    ListPrintOptions List;
    std::int32_t MonthsOnEachPage = 1; // 1, 2 or 4
    bool IncludeEmpties = false;
};

// What printing needs from the rest of the program.
struct PrintServices {
    AppState* State = nullptr;
    PromptService* Prompts = nullptr;
    std::function<void(const QString& message, InfoLevel critical)> ShowInfo;
    // The paper of the "PDF file" device; by default A4, or Letter where the locale measures
    // in inches.
    std::optional<QPageSize> PdfPageSize;
    QLocale Locale = QLocale::system();
    std::int32_t Today = 0; // 0: the real today
};

enum class PrintOutcome { Printed, Cancelled, NothingToPrint, Failed };

// The message the information window shows when a printout fails.
inline const QString PrintFailedText = QStringLiteral("Your print failed.");

// Lays out the requested printout for the device's printable area (turning the page first
// for the calendar) and paints it. Nothing is painted when the user declines a long one.
PrintOutcome PrintOn(QPagedPaintDevice& device, const PrintServices& services,
                     const PrintRequest& request, std::optional<QString>& error);

// Prints on the requested printer. The "PDF file" device asks for the file name and writes
// the file whole or not at all; a failure is reported and nothing is left half-written.
PrintOutcome RunPrintout(const PrintServices& services, const PrintRequest& request);

} // namespace vm
