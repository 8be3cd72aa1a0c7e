// Whole reports of small scenarios, run in this process with the plugin's
// real code: the rolls as the plugin applies them, the settings as read, the
// timeline's vitals, and the JSON form.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <charconv>
#include <iterator>
#include <sstream>
#include <vector>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "sim/scenario/scenario_parser.h"
#include "app/run_scenario.h"
#include "app/settings/settings_choice.h"
#include "report/json_text.h"
#include "report/report_json.h"
#include "report/report_text.h"

namespace thornbrake::report {
namespace {

struct ScenarioRun {
    scenario::Scenario scenario;
    RunReport report;
};

ScenarioRun RunText(std::string_view toml, std::optional<std::string> settings = std::nullopt, bool curves = false) {
    ScenarioRun run{scenario::ParseScenario(toml, "test.toml"), {}};
    run.report = app::RunScenario(run.scenario, app::SettingsFromText(run.scenario, settings, "test.ini"),
                                  {.seed = run.scenario.seed, .curves = curves});
    return run;
}

ScenarioRun RunBundled(const std::string& name, std::uint64_t seed) {
    ScenarioRun run{scenario::LoadScenario(std::string(THORNBRAKE_SOURCE_DIR) + "/scenarios/" + name), {}};
    run.report = app::RunScenario(run.scenario, app::ChooseSettings(run.scenario, ""), {.seed = seed, .curves = true});
    return run;
}

constexpr char kOneCactus[] = R"(
duration = 3
[[route]]
to = [20, 0]
speed = 3
[[plant]]
model = "cactus-1"
at = [3, 0.3]
)";

// Every modifier at one 32-bit extreme: the plugin's product saturates at the
// limit before the division by 4, so every roll applies the same amount.
TEST(ReportRolls, AppliedAmountsSaturateAsThePluginsDo) {
    const struct {
        std::int32_t modifier;
        std::int32_t applied;
    } cases[] = {
        {std::numeric_limits<std::int32_t>::max(), 536870911},
        {std::numeric_limits<std::int32_t>::min(), -536870912},
    };
    for (const auto& c : cases) {
        std::string ini = "[PLAYER_CACTUS_EFFECT]\n";
        for (const char* key : {"CactusHealthDamageModifier", "CactusStaminaDamageModifier",
                                "CactusDeadEyeDamageModifier"}) {
            ini += std::string(key) + "=" + std::to_string(c.modifier) + "\n";
        }
        ini += "[HORSE_CACTUS_EFFECT]\nCactusHorseHealthDamageModifier=" + std::to_string(c.modifier) +
               "\nCactusHorseStaminaDamageModifier=" + std::to_string(c.modifier) + "\n";
        const RunReport report = RunText(kOneCactus, ini).report;
        ASSERT_EQ(report.rolls.size(), 10u);
        const char* names[] = {"HealthRollA",      "HealthRollB",      "StaminaRollA",      "StaminaRollB",
                               "DeadEyeRollA",     "DeadEyeRollB",     "HorseHealthRollA",  "HorseHealthRollB",
                               "HorseStaminaRollA", "HorseStaminaRollB"};
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(report.rolls[i].name, names[i]);
            EXPECT_GT(report.rolls[i].raw, 0) << names[i];
            EXPECT_EQ(report.rolls[i].applied, c.applied) << names[i] << " modifier " << c.modifier;
        }
        const std::string a = std::to_string(c.applied);
        EXPECT_NE(FormatRolls(report.rolls).find("on foot health " + a + "/" + a + ", stamina " + a + "/" + a),
                  std::string::npos)
            << FormatRolls(report.rolls);
    }
}

// A switch written 2 is on, and its 2 is shown as check-settings shows it,
// in the header, and kept in the JSON, with where each value came from.
TEST(ReportSettingsTest, ASwitchOfTwoIsShownAsRead) {
    const RunReport report =
        RunText(std::string(kOneCactus) + "[overrides]\nTripChance = 40\n",
                "[PLAYER_CACTUS_EFFECT]\nCactusChollaEffect=2\n")
            .report;
    const SettingReading* reading = nullptr;
    for (const auto& r : report.settings.readings) {
        if (std::string_view(r.setting->key) == "CactusChollaEffect") reading = &r;
    }
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->value, 2);
    EXPECT_EQ(reading->line, 2);
    EXPECT_EQ(FormatChangedSettings(report.settings),
              "CactusChollaEffect " + DescribeSettingValue(*reading->setting, reading->value) +
                  ", TripChance 40");
    const nlohmann::json json = ReportToJson(report);
    EXPECT_EQ(json["settings"]["values"]["CactusChollaEffect"], 2);
    EXPECT_EQ(json["settings"]["read"][3]["line"], 2);
    EXPECT_EQ(json["settings"]["read"][3]["from"], "file");
    EXPECT_EQ(json["settings"]["read"][0]["from"], "default");
    EXPECT_EQ(json["settings"]["read"][9]["from"], "override");
    EXPECT_EQ(json["settings"]["values"]["TripChance"], 40);
}

// Walking past a cholla and then three cacti while the cholla's 30 ticks run,
// with nothing regenerating: the ticks and the cactus hits interleave. Every
// line's vitals are its own, so each of the character's lines starts where
// the one before it ended.
TEST(ReportTimeline, AnActorsLinesChainUp) {
    const RunReport report = RunText(R"(
duration = 24
[character]
health = 1000
max_health = 1000
[[route]]
to = [40, 0]
speed = 2
[[plant]]
model = "cholla"
at = [2, 0.3]
[[plant]]
model = "cactus-1"
at = [8, 0.3]
[[plant]]
model = "cactus-2"
at = [14, 0.3]
[[plant]]
model = "cactus-3"
at = [20, 0.3]
)").report;
    const Reaction* previous = nullptr;
    int ticks = 0;
    int cactusLines = 0;
    for (const TimelineLine& line : report.timeline) {
        const auto* r = std::get_if<Reaction>(&line);
        if (r == nullptr || WhoOf(r->kind) != Who::Character) continue;
        if (previous != nullptr) {
            EXPECT_EQ(r->before, previous->after) << FormatTimelineLine(line);
        }
        if (r->kind == ReactionKind::ChollaTick) {
            EXPECT_EQ(r->tickCount - r->repeats, ticks) << FormatTimelineLine(line);
            ticks = r->tickCount;
        }
        cactusLines += r->kind == ReactionKind::CactusHit;
        previous = r;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(cactusLines, 3);
}

// The contact empties stamina; during its one-second wait the character
// regains 20 a second. The line says where the drain left it, not what it
// had regained when the contact's closing cry came.
TEST(ReportTimeline, AContactsAfterIsRightAfterItsDrain) {
    const RunReport report = RunText(R"(
duration = 3
[reactions]
stamina_regen = 20
[[route]]
to = [20, 0]
speed = 2
[[plant]]
model = "cholla"
at = [2, 0.3]
)").report;
    const Reaction* contact = nullptr;
    for (const Reaction& r : report.reactions) {
        if (r.kind == ReactionKind::ChollaHit) contact = &r;
    }
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->before.stamina, 100.0f);
    EXPECT_EQ(contact->after.stamina, 0.0f);
    EXPECT_NE(Describe(*contact).find("stamina -100 -> 0,"), std::string::npos) << Describe(*contact);
}

// Standing in a cactus with stamina refilling between the hits: the folded
// line sums what the four hits drained (-1 each), as the summary does, and
// ends where the last hit left the character; the refill between them shows
// in that end only, never as a gain.
TEST(ReportTimeline, AFoldedLineSumsWhatItsRepeatsDrained) {
    const RunReport report = RunText(R"(
duration = 5
[reactions]
stamina_regen = 2
[[route]]
to = [3, 0]
speed = 3
pause = 3
[[plant]]
model = "cactus-3"
at = [3, 0.3]
)").report;
    const Reaction* still = nullptr;
    for (const TimelineLine& line : report.timeline) {
        const auto* r = std::get_if<Reaction>(&line);
        if (r != nullptr && r->kind == ReactionKind::CactusHit && r->repeats > 1) still = r;
    }
    ASSERT_NE(still, nullptr);
    EXPECT_LT(still->applied.stamina, 0.0);
    EXPECT_GT(still->after.stamina - still->before.stamina, still->applied.stamina) << "nothing refilled";
    const std::string text = Describe(*still);
    EXPECT_NE(text.find(fmt::format("stamina -{} ->", -still->applied.stamina)), std::string::npos) << text;
}

// The numbers of a JSON text, outside its strings.
std::vector<std::string> NumberTokens(const std::string& text) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) i += text[i] == '\\';
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            const std::size_t end = text.find_first_of(",\n]} ", i);
            tokens.push_back(text.substr(i, end - i));
            i = end - 1;
        }
    }
    return tokens;
}

// Reads back to the value of the single-precision value's shortest decimal.
bool IsShortestSingle(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::strtod(std::string(buffer, end).c_str(), nullptr) == value;
}

// A line of the plugin's reactions: neither the world's nor a plant missed.
bool IsReactionLine(const nlohmann::json& line) {
    return line["who"] != "world" && line["event"] != "missed_contact";
}

// The plugin never asks whether the character lives before a cactus hit: a
// body lying in a cactus is still "hit" and cries. The report lists that as
// what happens to a body and counts only what happened to the living.
TEST(ReportBody, OnlyHitsOnTheLivingCountAsHits) {
    const ScenarioRun run = RunText(R"(
duration = 4
[character]
health = 100
[overrides]
CactusLethal = 1
CactusHealthDamageModifier = 400
[[plant]]
model = "cactus-1"
at = [0.2, 0]
)");
    const Summary& s = run.report.summary;
    auto figure = [&s](std::string_view key) { return s[*FigureIndex(s, key)].value; };
    EXPECT_EQ(figure("died"), 1.0);
    EXPECT_EQ(figure("cactus_hits"), 1.0) << "the one that killed";
    EXPECT_EQ(figure("pain_cries"), 1.0);
    EXPECT_EQ(figure("health_lost"), 100.0);
    EXPECT_GT(figure("reactions_on_body"), 3.0) << "a hit every half second on the body";
    const std::string timeline = FormatTimeline(run.report.timeline);
    EXPECT_NE(timeline.find("on the body: cactus hit x"), std::string::npos) << timeline;
    const nlohmann::json json = ReportToJson(run.report);
    int onBody = 0;
    for (const auto& line : json["timeline"]) onBody += line.value("on_body", false);
    EXPECT_EQ(onBody, 1) << "the body's repeats fold into one line, apart from the living's";
}

// What the end of the run cuts off is said, not passed off as whole.
TEST(ReportBody, ACoolDownOrALingeringEffectTheRunEndedSaysSo) {
    const ScenarioRun trip = RunText(R"(
duration = 3
[character]
stamina = 5
[overrides]
TripChance = 200
TripCooldown = 10
[[route]]
to = [10, 0]
speed = 3
[[plant]]
model = "bush-A-1"
at = [1, 0]
)");
    const std::string tripText = FormatTimeline(trip.report.timeline);
    EXPECT_NE(tripText.find("TRIPPED"), std::string::npos) << tripText;
    EXPECT_NE(tripText.find("the run ended during the cool-down"), std::string::npos) << tripText;

    const ScenarioRun cholla = RunText(R"(
duration = 4
[[route]]
to = [3, 0]
speed = 3
[[plant]]
model = "cholla"
at = [0.3, 0]
)");
    const std::string chollaText = FormatTimeline(cholla.report.timeline);
    EXPECT_NE(chollaText.find("to come"), std::string::npos) << chollaText;
    const nlohmann::json json = ReportToJson(cholla.report);
    int left = 0;
    for (const auto& line : json["timeline"]) left = std::max(left, line.value("ticks_left", 0));
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 30);
}

TEST(ReportJson, IsVersionedLabelledAndFreeOfFloatNoise) {
    const ScenarioRun run = RunBundled("dense.toml", 1);
    const nlohmann::json json = ReportToJson(run.report);
    EXPECT_EQ(json["format"], kReportFormat);
    ASSERT_EQ(json["damage_rolls"].size(), 10u);
    EXPECT_EQ(json["damage_rolls"][0]["name"], "HealthRollA");
    EXPECT_EQ(json["damage_rolls"][0]["modifier"], "CactusHealthDamageModifier");
    EXPECT_EQ(json["damage_rolls"][0]["applied"], json["damage_rolls"][0]["raw"].get<int>() / 4);

    // Every fractional number is written by its shortest round-trip digits.
    const std::string text = JsonText(json);
    EXPECT_EQ(nlohmann::json::parse(text), json);
    for (const std::string& token : NumberTokens(text)) {
        if (token.find_first_of(".e") == std::string::npos) continue;
        const double value = std::strtod(token.c_str(), nullptr);
        char buffer[400];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        std::string shortest(buffer, end);
        if (shortest.find('.') == std::string::npos) shortest += ".0";
        EXPECT_EQ(token, shortest);
    }
    // And the single-precision ones by the shortest form of the float.
    for (const auto& line : json["timeline"]) {
        if (line["who"] == "world") continue;
        if (!IsReactionLine(line)) {
            for (const auto& plant : line["plants"]) {
                EXPECT_TRUE(IsShortestSingle(plant["speed"].get<double>())) << plant["speed"];
                EXPECT_TRUE(IsShortestSingle(plant["stamina"].get<double>())) << plant["stamina"];
            }
            continue;
        }
        EXPECT_TRUE(IsShortestSingle(line["speed"].get<double>())) << line["speed"];
        for (const char* value : {"stamina", "dead_eye"}) {
            EXPECT_TRUE(IsShortestSingle(line["before"][value].get<double>())) << line["before"];
            EXPECT_TRUE(IsShortestSingle(line["after"][value].get<double>())) << line["after"];
        }
    }
    for (const auto& value : json["curves"]["stamina"]) EXPECT_TRUE(IsShortestSingle(value.get<double>())) << value;
    for (const auto& plant : json["map"]["plants"]) EXPECT_TRUE(IsShortestSingle(plant["at"][0].get<double>()));
    EXPECT_TRUE(IsShortestSingle(json["summary"]["stamina_drained"].get<double>()));
}

// The issue's own example: dense.toml, seed 1. The lingering ticks after
// the first contact are no longer one line reaching over the cactus hit at
// 6.7 s, and health, which nothing regenerates, chains up line by line.
TEST(ReportJson, DenseFieldHealthChainsUp) {
    const nlohmann::json json = ReportToJson(RunBundled("dense.toml", 1).report);
    std::map<std::string, nlohmann::json> last;
    std::vector<nlohmann::json> reactions;
    for (const auto& line : json["timeline"]) {
        if (!IsReactionLine(line)) continue;
        reactions.push_back(line);
        const std::string who = line["who"];
        if (last.count(who) != 0) {
            EXPECT_EQ(line["before"]["health"], last[who]["after"]["health"]) << line["text"];
        }
        last[who] = line;
    }
    ASSERT_GT(reactions.size(), 1u);
    EXPECT_EQ(reactions[1]["event"], "cholla_tick");
    EXPECT_EQ(reactions[1]["before"]["health"], 99970);
    EXPECT_LT(reactions[1]["end"].get<double>(), 6.7);
}

}  // namespace
}  // namespace thornbrake::report

namespace thornbrake::report {
namespace {

// B - A is the difference of the values as printed: what a reader can see.
TEST(ReportComparison, TheDifferenceIsOfTheValuesAsShown) {
    struct Case {
        double a, b;
        int decimals;
        const char* shown;  // the B - A column, trimmed
    };
    for (const Case& c : {Case{127.4, 127.1, 0, ""}, Case{127.4, 127.6, 0, "+1"}, Case{0.67, 0.671, 2, ""},
                          Case{34.35, 15.55, 1, "-18.8"}, Case{3, 0, 0, "-3"}, Case{1e-9, 0, 1, ""}}) {
        const Summary a{{"x", "x", Who::Character, c.decimals, c.a}};
        const Summary b{{"x", "x", Who::Character, c.decimals, c.b}};
        // The row: label, A, B and the difference when there is one.
        const std::string table = FormatComparison("A", a, "B", b);
        std::istringstream row(table.substr(table.find('\n') + 1));
        std::vector<std::string> cells{std::istream_iterator<std::string>(row), {}};
        EXPECT_EQ(cells.size() == 4 ? cells[3] : "", c.shown)
            << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace thornbrake::report
