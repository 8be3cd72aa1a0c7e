// The run report for people: the header (scenario, settings, rolls), one line
// per timeline line and the summary table; and the A/B comparison. Only
// renders: every figure comes from the report.
#pragma once

#include <string>
#include <vector>

#include "report/run_report.h"

namespace thornbrake::report {

// What `thornbrake-sim run` prints: header, timeline, summary; `story`, the
// run told in sentences, one a line at the top of the summary.
std::string FormatRun(const RunReport& report, const std::vector<std::string>& story = {});
// What `thornbrake-sim run --vs` prints: both settings and the side-by-side summary.
std::string FormatRunComparison(const RunReport& a, const RunReport& b);

// The parts.
std::string FormatHeader(const RunReport& report);
// Keys whose raw value differs from the default, each rendered as
// check-settings renders it; "all defaults" when none does.
std::string FormatChangedSettings(const SettingsAsRead& settings);
// The ten amounts as the plugin applies them, by band.
std::string FormatRolls(const std::vector<DamageRoll>& rolls);
// The "what happened" part of a line, and the whole line with time and who.
std::string Describe(const TimelineLine& line);
std::string FormatTimelineLine(const TimelineLine& line);
std::string FormatTimeline(const std::vector<TimelineLine>& timeline);
std::string FormatSummary(const Summary& summary, const std::vector<std::string>& story = {});
std::string FormatComparison(std::string_view nameA, const Summary& a, std::string_view nameB, const Summary& b);

}  // namespace thornbrake::report
