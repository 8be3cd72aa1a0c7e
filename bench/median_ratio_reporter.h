// Console output plus, at the end, the ratio of the medians of paired
// benchmarks: "<numerator>/<case>" over "<denominator>/<case>", measured in
// the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace thornbrake::bench {

class MedianRatioReporter : public benchmark::ConsoleReporter {
public:
    MedianRatioReporter(std::string numerator, std::string denominator);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string numerator_;
    std::string denominator_;
    std::map<std::string, double> medians_;  // benchmark name -> median ns
};

}  // namespace thornbrake::bench
