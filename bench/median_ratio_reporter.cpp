/*
 * Keeps the median time of each benchmark while the console reporter prints as usual. After the
 * console's own finish, it prints one line for each numerator/case pair whose denominator/case
 * median was also seen. Medians sit in a map sorted by full name, so the pairs come out in name
 * order within each numerator.
 */
#include "bench/median_ratio_reporter.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace thornbrake::bench {

MedianRatioReporter::MedianRatioReporter(std::vector<std::string> numerators, std::string denominator,
                                         Clock clock)
    // Colours only on a terminal, so that saved output stays plain text.
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      numerators_(std::move(numerators)),
      denominator_(std::move(denominator)),
      clock_(clock) {}

void MedianRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Only the median aggregate is kept; a repeated name overwrites the earlier one.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            medians_[run.run_name.str()] = clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void MedianRatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const std::string& numerator : numerators_) {
        const std::string prefix = numerator + "/";
        for (const auto& [name, median] : medians_) {
            // A starts-with test: "a/walk" matches numerator "a" and leaves case "walk" to be
            // looked up as "<denominator>/walk".
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string caseName = name.substr(prefix.size());
            const auto other = medians_.find(denominator_ + "/" + caseName);
            // A missing or non-positive denominator median is skipped, so nothing is divided by
            // zero.
            if (other == medians_.end() || other->second <= 0) continue;
            // The header appears only once a pair is found, so a run with no pairs prints nothing
            // extra.
            if (!header) {
                std::printf("\n%-40s %14s %14s %8s\n", "median ratio", "numerator", denominator_.c_str(), "ratio");
                header = true;
            }
            std::printf("%-40s %14.1f %14.1f %8.3f\n", name.c_str(), median, other->second, median / other->second);
        }
    }
    std::fflush(stdout);
}

}  // namespace thornbrake::bench
