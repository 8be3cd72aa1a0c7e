// The run report's JSON form, described in docs/report.md. Write it with
// JsonText (json_text.h): single-precision values then read as their
// shortest exact form.
#pragma once

#include <nlohmann/json.hpp>

#include "report/run_report.h"

namespace thornbrake::report {

// Raised whenever a reader of the JSON would have to change.
inline constexpr int kReportFormat = 3;

nlohmann::json ReportToJson(const RunReport& report);
// {"format", "a", "b", "difference_b_minus_a"}
nlohmann::json ComparisonToJson(const RunReport& a, const RunReport& b);
// The "settings" member of a report, for other JSON that names settings.
nlohmann::json SettingsToJson(const SettingsAsRead& settings);
nlohmann::json SummaryToJson(const Summary& summary);
// The figures themselves, in order: [{"key", "label" (the modders' words),
// "plain" and "explain" (the players'), "better" ("lower", "higher" or ""),
// "first_glance" (1, 2, ...: the order of the few shown first; 0: the
// rest), "decimals", "who"}, ...].
nlohmann::json FiguresToJson(const Summary& summary);

}  // namespace thornbrake::report
