#include <QApplication>
#include <benchmark/benchmark.h>

// The main of the benchmarks that make windows: they run on whichever display the script gives
// them.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
