// The benchmark programs' one main: Google Benchmark's command line with our
// defaults put first, so that flags given by the user still win (repetitions
// interleaved at random, only their aggregates shown), then the program's
// benchmarks registered and run.
#pragma once

#include <benchmark/benchmark.h>

namespace thornbrake::bench {

// `reporter`: nullptr for Google Benchmark's own console output. Returns the
// exit code for main().
int RunBenchmarkProgram(int argc, char** argv, void (*registerBenchmarks)(),
                        benchmark::BenchmarkReporter* reporter = nullptr);

}  // namespace thornbrake::bench
