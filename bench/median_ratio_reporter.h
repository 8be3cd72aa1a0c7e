// Console output plus, at the end, the ratio of the medians of paired
// benchmarks: "<numerator>/<case>" over "<denominator>/<case>" for each
// numerator given, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace thornbrake::bench {

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    // Which time the ratio divides: wall-clock, or the thread's CPU time,
    // which on a shared machine leaves out the time another process had the
    // core.
    enum class Clock { Real, Cpu };

    MedianRatioReporter(std::vector<std::string> numerators, std::string denominator, Clock clock = Clock::Real);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::string> numerators_;
    std::string denominator_;
    Clock clock_;
    std::map<std::string, double> medians_;  // benchmark name -> median ns
};

}  // namespace thornbrake::bench
