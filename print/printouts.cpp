/*
 * Turns a print request into pages on a printer or in a PDF file. RunPrintout chooses the path by
 * the printer's name. Both paths lay the printout out for the device, which sets the page
 * orientation first. They then stop when there are no pages, ask before a long printout and paint
 * only after that. The PDF path paints into memory and asks for a file name only once there is
 * something to print. It then writes the whole file in one step. Each failure is reported through
 * the information window. The "nothing to print" message is shown once, in RunPrintout.
 */
#include "print/printouts.h"

#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/files/file_error.h"
#include "core/files/text_file.h"
#include "core/print/calendar_printout.h"
#include "core/print/print_rules.h"
#include "platform/locale_texts.h"
#include "platform/prompt_service.h"
#include "print/page_painter.h"
#include "print/printers.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vm {

namespace {

// A quarter of an inch: about what a desktop printer cannot reach.
constexpr double PdfMarginPoints = 18.0;

QPageSize DefaultPdfPageSize(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

std::array<std::string, 7> WeekdayNames(const QLocale& locale) {
    std::array<std::string, 7> names;
    // Sunday first, whatever the locale's first day of the week.
    names[0] = locale.dayName(7, QLocale::LongFormat).toStdString();
    for (int day = 1; day <= 6; ++day)
        names[static_cast<std::size_t>(day)] =
            locale.dayName(day, QLocale::LongFormat).toStdString();
    return names;
}

// 0 Sunday to 6 Saturday, as the layouts count.
int FirstWeekday(const QLocale& locale) {
    // Qt's Monday 1 stays 1, and Sunday 7 becomes 0.
    return static_cast<int>(locale.firstDayOfWeek()) % 7;
}

PrintDocument LayOut(QPagedPaintDevice& device, const PrintServices& services,
                     const PrintRequest& request) {
    AppState& state = *services.State;
    // A Today of 0 means the real date; tests can set a fixed day.
    const std::int32_t today = services.Today != 0 ? services.Today : TodayDayNumber();
    if (request.PrintoutKind == PrintRequest::Kind::List) {
        // The orientation is set before the printable area is measured, because the area's width
        // and height depend on it.
        device.setPageOrientation(QPageLayout::Portrait);
        const QSize area = PrintableTwips(device);
        const QLocale locale = services.Locale;
        return LayOutList(
            state, request.List, area.width(), area.height(), today,
            [&locale](std::int32_t day) { return ShortDateText(day, locale).toStdString(); },
            PrintTextMeasure());
    }
    const CalendarPageSetting setting = CalendarPageSettingFor(request.MonthsOnEachPage);
    // A device that cannot turn its pages prints upright.
    device.setPageOrientation(setting.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QSize area = PrintableTwips(device);
    // The calendar is laid out with the locale's first weekday, so the weekday names must stay
    // Sunday first to match FirstWeekday's count.
    return LayOutCalendar(state, MonthsToPrint(state, request.IncludeEmpties),
                          request.MonthsOnEachPage, area.width(), area.height(),
                          WeekdayNames(services.Locale), PrintTextMeasure(),
                          FirstWeekday(services.Locale));
}

bool ConfirmLongPrintout(const PrintServices& services, std::int32_t pages) {
    // Printouts of up to PagesAskedAbout pages go ahead without a question.
    if (pages <= PagesAskedAbout)
        return true;
    return services.Prompts->AskYesNo(QString::fromStdString(ManyPagesQuestion(pages)),
                                      QStringLiteral("Print"), MessageIcon::Question);
}

void ReportFailure(const PrintServices& services) {
    // ShowInfo may be left empty, and then the failure is not shown in the information window.
    if (services.ShowInfo)
        services.ShowInfo(PrintFailedText, InfoLevel::Normal);
}

PrintOutcome PrintToPdfFile(const PrintServices& services, const PrintRequest& request) {
    // The PDF is painted into memory, so no file is touched until painting has succeeded.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter writer(&bytes);
    writer.setCreator(QStringLiteral("Vellumark"));
    writer.setPageLayout(QPageLayout(
        services.PdfPageSize.value_or(DefaultPdfPageSize(services.Locale)), QPageLayout::Portrait,
        QMarginsF(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints),
        QPageLayout::Point));
    // The layout comes before the file-name prompt, so an empty or declined printout never asks
    // for a name.
    const PrintDocument document = LayOut(writer, services, request);
    if (document.Pages == 0)
        return PrintOutcome::NothingToPrint;
    if (!ConfirmLongPrintout(services, document.Pages))
        return PrintOutcome::Cancelled;
    std::optional<QString> name = services.Prompts->SaveFileName(
        QStringLiteral("Print to PDF File"), QDir::homePath(), QStringLiteral("PDF files (*.pdf)"));
    if (!name || name->isEmpty())
        return PrintOutcome::Cancelled;
    // "report" becomes "report.pdf", while a name that already has a suffix, such as "report.txt",
    // is kept as typed.
    if (QFileInfo(*name).suffix().isEmpty())
        *name += QStringLiteral(".pdf");

    // PaintDocument returns a value only when painting failed.
    if (PaintDocument(writer, document)) {
        ReportFailure(services);
        return PrintOutcome::Failed;
    }
    bytes.close();
    // The file appears whole under its name or not at all.
    if (const auto error = WriteFileAtomically(name->toStdString(), bytes.data().toStdString())) {
        services.Prompts->ShowMessage(QStringLiteral("Your print could not be saved as ") + *name +
                                          QStringLiteral(". ") +
                                          QString::fromStdString(ErrorDetails(*error)),
                                      QStringLiteral("Print"), MessageIcon::Stop);
        ReportFailure(services);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

PrintOutcome PrintToPrinter(const PrintServices& services, const PrintRequest& request) {
    // A name that matches no system printer gives a null info and ends as a failure before
    // anything is printed.
    const QPrinterInfo info = QPrinterInfo::printerInfo(request.Printer);
    if (info.isNull()) {
        ReportFailure(services);
        return PrintOutcome::Failed;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(request.PrintoutKind == PrintRequest::Kind::List
                           ? QStringLiteral("Vellumark projects")
                           : QStringLiteral("Vellumark calendar"));
    std::optional<QString> error;
    const PrintOutcome outcome = PrintOn(printer, services, request, error);
    // Painting can succeed while the printer still reports an error, and that case counts as a
    // failure too.
    if (outcome == PrintOutcome::Printed && printer.printerState() == QPrinter::Error)
        error = QStringLiteral("The printer reported an error.");
    if (error) {
        ReportFailure(services);
        return PrintOutcome::Failed;
    }
    // Cancelled and NothingToPrint pass through unreported, for the caller to handle.
    return outcome;
}

} // namespace

PrintOutcome PrintOn(QPagedPaintDevice& device, const PrintServices& services,
                     const PrintRequest& request, std::optional<QString>& error) {
    // error is set only when painting runs, and it is left untouched when the printout is empty or
    // declined.
    const PrintDocument document = LayOut(device, services, request);
    if (document.Pages == 0)
        return PrintOutcome::NothingToPrint;
    if (!ConfirmLongPrintout(services, document.Pages))
        return PrintOutcome::Cancelled;
    error = PaintDocument(device, document);
    return error ? PrintOutcome::Failed : PrintOutcome::Printed;
}

PrintOutcome RunPrintout(const PrintServices& services, const PrintRequest& request) {
    // Only an exact match with the PDF device's name takes the file path, and every other name
    // goes to a system printer.
    const PrintOutcome outcome = request.Printer == PdfFilePrinterName
                                     ? PrintToPdfFile(services, request)
                                     : PrintToPrinter(services, request);
    // This message covers both paths, while failures have already been reported inside them.
    if (outcome == PrintOutcome::NothingToPrint)
        services.Prompts->ShowMessage(QStringLiteral("There are no projects to print."),
                                      QStringLiteral("Print"), MessageIcon::Information);
    return outcome;
}

} // namespace vm
