/*
 * Puts the program's defaults ahead of the user's flags, initialises Google Benchmark, returns 1
 * on any flag it does not recognise, then registers and runs the benchmarks.
 */
#include "bench/benchmark_main.h"

#include <vector>

namespace thornbrake::bench {

int RunBenchmarkProgram(int argc, char** argv, void (*registerBenchmarks)(),
                        benchmark::BenchmarkReporter* reporter) {
    // Static, writable arrays, because argv entries are char* and must stay alive while the
    // library reads them.
    static char repetitions[] = "--benchmark_repetitions=15";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.1";
    std::vector<char*> args{argv[0], repetitions, interleave, aggregates, minTime};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);

    // The count leaves out the trailing nullptr, which keeps argv[argc] null as in main;
    // Initialize lowers the count as it removes the flags it knows.
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace thornbrake::bench
