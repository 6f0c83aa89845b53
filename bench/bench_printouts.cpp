// Time to print to a PDF file: the list of 1,000 projects, and 24 months of calendars at four
// a page. Goal: each under 2 s. With --samples <folder> it writes one printout of each
// (list.pdf, calendar.pdf) there instead, for the pictures of the guide.
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "print/printers.h"
#include "print/printouts.h"
#include "tests/support/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>

namespace {

// A fixed day makes the due dates, and so the printouts, the same on every run.
const std::int32_t Today = vm::DayNumber(2026, 9, 7);

// A student's store: six subjects, projects spread over two years, some with notes.
vm::AppState SampleStore(int projects) {
    vm::AppState state;
    state.SubjectList = {
        {"Mathematics", vm::Rgb(40, 90, 200), false}, {"History", vm::Rgb(230, 200, 60), false},
        {"Biology", vm::Rgb(40, 160, 70), false},     {"English", vm::Rgb(200, 50, 60), false},
        {"Art", vm::Rgb(150, 80, 190), false},        {"Physics", vm::Rgb(0, 0, 128), false}};
    const char* titles[] = {"Essay",        "Lab report",     "Problem sheet", "Reading log",
                            "Presentation", "Revision quiz",  "Portfolio",     "Field notes",
                            "Coursework",   "Source analysis"};
    for (int i = 0; i < projects; ++i) {
        vm::ProjectRecord project;
        project.ID = i + 1;
        // Titles cycle through the ten names, numbered by i / 10 + 1, e.g. i = 23 gives "Reading
        // log 3".
        project.Title = std::string(titles[i % 10]) + " " + std::to_string(i / 10 + 1);
        project.Subject = state.SubjectList[static_cast<std::size_t>(i % 6)].Name;
        // Spreads days from 3 before Today to 696 after it, e.g. i = 20 gives 740 % 700 = 40,
        // which is Today + 37.
        project.DueDate = Today - 3 + (i * 37) % 700; // September to August: 24 months
        // Every fourth project gets -2; the rest get (i * 5) % 60, e.g. i = 7 gives 35.
        project.Weighting = i % 4 == 0 ? -2 : (i * 5) % 60;
        // Every third project has notes, with a '|' between two parts.
        project.Notes = i % 3 == 0 ? "Check the marking scheme|Hand in on paper" : "";
        state.ProjectList.push_back(project);
    }
    return state;
}

vm::PrintRequest ListRequest() {
    vm::PrintRequest request;
    // The PDF file printer sends the output to a file rather than to a device.
    request.Printer = vm::PdfFilePrinterName;
    request.List.IncludeNotes = true;
    return request;
}

vm::PrintRequest CalendarRequest() {
    vm::PrintRequest request;
    request.Printer = vm::PdfFilePrinterName;
    request.PrintoutKind = vm::PrintRequest::Kind::Calendar;
    request.MonthsOnEachPage = 4;
    request.IncludeEmpties = true;
    return request;
}

bool Print(vm::AppState& state, const vm::PrintRequest& request, const QString& file) {
    vm::ScriptedPromptService prompts;
    // The scripted prompts are filled before the printout runs: the file name to be handed back
    // and one true answer.
    prompts.QueueFileName(file);
    prompts.QueueAnswer(true);
    vm::PrintServices services;
    services.State = &state;
    services.Prompts = &prompts;
    // A fixed locale and A4 page size keep the output the same whatever the machine's settings.
    services.Locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    services.PdfPageSize = QPageSize(QPageSize::A4);
    services.Today = Today;
    // Only the Printed outcome counts as success.
    return vm::RunPrintout(services, request) == vm::PrintOutcome::Printed;
}

void RunBench(benchmark::State& bench, int projects, const vm::PrintRequest& request) {
    vm::AppState state = SampleStore(projects);
    // The temporary folder is removed when RunBench returns; each pass overwrites the same file.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("printout.pdf"));
    for (auto _ : bench) {
        if (!Print(state, request, file))
            bench.SkipWithError("the printout failed");
    }
}

void ListOfProjects(benchmark::State& bench) {
    RunBench(bench, 1000, ListRequest());
}

void CalendarOf24Months(benchmark::State& bench) {
    // At 37 days a step over 700 days, 400 projects leave every month with some due dates.
    RunBench(bench, 400, CalendarRequest()); // projects fill 24 months
}

} // namespace

BENCHMARK(ListOfProjects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CalendarOf24Months)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // Offscreen unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Only exactly "--samples <folder>" writes the samples; any other arguments go to the
    // benchmark library.
    if (argc == 3 && std::strcmp(argv[1], "--samples") == 0) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        vm::AppState list = SampleStore(40);
        vm::AppState calendar = SampleStore(90);
        vm::PrintRequest months = CalendarRequest();
        // The sample calendar leaves out empty months, unlike the timed calendar printout.
        months.IncludeEmpties = false;
        // The && prints the calendar only when the list succeeded; any failure exits with 1.
        const bool printed =
            Print(list, ListRequest(), folder.filePath(QStringLiteral("list.pdf"))) &&
            Print(calendar, months, folder.filePath(QStringLiteral("calendar.pdf")));
        return printed ? 0 : 1;
    }
    // Runs after QApplication, which takes the Qt options it recognises out of argc and argv
    // first.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
