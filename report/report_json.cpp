/*
 * Turns a finished RunReport, its settings and its summary figures into nlohmann::json trees.
 * ReportToJson builds the top-level object from helpers for the map, world events, timeline,
 * curves and summary, and ComparisonToJson wraps two such reports with a per-figure difference. A
 * timeline line is a variant of Reaction, MissedLine and WorldEvent; LineJson dispatches on it and
 * calls Describe from the text form, so each JSON entry carries the same sentence the text
 * timeline prints. Single-precision quantities pass through Single so they read back as their
 * shortest decimal, and times go from milliseconds to seconds.
 */
#include "report/report_json.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "report/report_text.h"
#include "sim/value_format.h"

namespace thornbrake::report {
namespace {

using nlohmann::json;

// A single-precision value as the double of its shortest exact decimal, which
// JsonText then writes as that decimal ("0.3", not "0.30000001192092896").
// JSON has no NaN or infinity: those are written as the trace writes them, as
// strings.
json Single(float value) {
    std::string text;
    sim::AppendFloat(text, value, false);
    // The check comes after formatting, so NaN and infinity keep the trace's own spelling and go
    // out as JSON strings. Finite values are parsed back from that short text, so 0.3f becomes the
    // double nearest 0.3 rather than the widened float.
    if (!std::isfinite(value)) return text;
    return std::strtod(text.c_str(), nullptr);
}

// Milliseconds to seconds as a double, e.g. 1250 ms gives 1.25.
json Seconds(std::int64_t ms) { return static_cast<double>(ms) / 1000.0; }

json Point(float x, float y) { return json::array({Single(x), Single(y)}); }

json VitalsJson(const sim::Vitals& v) {
    // Health goes out as it stands; stamina and dead-eye go through Single.
    return {{"health", v.health}, {"stamina", Single(v.stamina)}, {"dead_eye", Single(v.deadEye)}};
}

// Figures marked single-precision are narrowed to float first, so their JSON shows the float's
// short decimal. Other figures stay full doubles. ComparisonToJson uses the same rule for
// differences.
json FigureValue(const Figure& figure, double value) {
    if (figure.singlePrecision) return Single(static_cast<float>(value));
    return value;
}

std::string_view PlantKindKey(scenario::PlantKind kind) {
    switch (kind) {
        case scenario::PlantKind::Cactus: return "cactus";
        case scenario::PlantKind::Cholla: return "cholla";
        case scenario::PlantKind::Bush: return "bush";
        case scenario::PlantKind::Unknown: return "unknown";
    }
    // Reached only for a value outside the listed enumerators, which then also reads as "unknown".
    return "unknown";
}

std::string_view StepKey(scenario::RouteStep::Kind kind) {
    switch (kind) {
        case scenario::RouteStep::Kind::Move: return "move";
        case scenario::RouteStep::Kind::Pause: return "pause";
        case scenario::RouteStep::Kind::Mount: return "mount";
        case scenario::RouteStep::Kind::Dismount: return "dismount";
    }
    // A value outside the listed step kinds gets an empty step name.
    return "";
}

// Writes the fields every reaction has, then adds the kind-specific ones in the switch. Plant
// fields appear only when the reaction names a plant.
json ReactionJson(const Reaction& e, const TimelineLine& line) {
    json j;
    j["t"] = Seconds(e.startMs);
    j["end"] = Seconds(e.endMs);
    j["who"] = NamesOf(WhoOf(e.kind)).key;
    j["event"] = KeyOf(e.kind);
    j["text"] = Describe(line);
    j["repeats"] = e.repeats;
    if (e.hasPlant) {
        j["plant"] = scenario::NameOfModel(e.model);
        j["plant_kind"] = PlantKindKey(scenario::InfoOfModel(e.model).kind);
        j["at"] = Point(e.plantX, e.plantY);
    }
    j["where"] = Point(e.x, e.y);
    j["speed"] = Single(e.speed);
    j["cries"] = e.cries;
    j["held_ms"] = e.heldMs;
    j["before"] = VitalsJson(e.before);
    j["after"] = VitalsJson(e.after);
    // The applied changes are narrowed to float before Single, so they print in the same short
    // form as the vitals they changed.
    j["applied"] = {{"health", e.applied.health},
                    {"stamina", Single(static_cast<float>(e.applied.stamina))},
                    {"dead_eye", Single(static_cast<float>(e.applied.deadEye))}};
    j["damage_asked"] = e.damageAsked;
    j["on_body"] = e.onBody;
    j["cut_short"] = e.cutShort;
    switch (e.kind) {
        case ReactionKind::Trip:
        case ReactionKind::TripRollFailed:
            j["trip_roll"] = e.tripRoll;
            j["trip_threshold"] = e.tripThreshold;
            j["cool_down_ms"] = e.coolDownMs;
            break;
        case ReactionKind::ChollaTick:
        case ReactionKind::ChollaTickCry:
            // A folded line covers several ticks and ends at tickCount, e.g. 3 repeats ending at
            // tick 5 give first_tick 3. DescribeLiving uses the same formula.
            j["first_tick"] = e.tickCount - e.repeats + 1;
            j["tick"] = e.tickCount;
            j["ticks_in_all"] = e.tickLimit;
            j["ticks_left"] = e.ticksLeft;
            break;
        case ReactionKind::ChollaHit:
            j["lingering_armed"] = e.armed;
            j["ticks_left"] = e.ticksLeft;
            break;
        default: break;
    }
    return j;
}

json WorldEventJson(const scenario::WorldEvent& event) {
    // Integer division truncates microseconds to whole milliseconds before converting, e.g.
    // 1234567 us gives 1234 ms, which gives 1.234 s.
    return {{"t", Seconds(event.timeUs / 1000)}, {"event", KeyOf(event.kind)}};
}

json MissedPlantJson(const MissedContact& m) {
    return {{"name", scenario::NameOfModel(m.model)},
            {"kind", PlantKindKey(scenario::InfoOfModel(m.model).kind)},
            {"at", Point(m.plantX, m.plantY)},
            {"t", Seconds(m.startMs)},
            {"end", Seconds(m.endMs)},
            {"where", Point(m.x, m.y)},
            {"speed", Single(m.speed)},
            {"stamina", Single(m.stamina)}};
}

// The who, reason and waiting_for fields come from the first plant of the fold only. count is the
// number of plants the line folded.
json MissedJson(const MissedLine& missed, const TimelineLine& line) {
    const MissedContact& first = missed.first();
    json j;
    j["t"] = Seconds(missed.startMs);
    j["end"] = Seconds(missed.endMs);
    j["who"] = NamesOf(first.who).key;
    j["event"] = "missed_contact";
    j["text"] = Describe(line);
    j["reason"] = KeyOf(first.reason);
    if (first.reason == MissReason::Waiting) j["waiting_for"] = KeyOf(first.waitingFor);
    j["count"] = missed.plants.size();
    json plants = json::array();
    for (const MissedContact& m : missed.plants) plants.push_back(MissedPlantJson(m));
    j["plants"] = plants;
    return j;
}

json LineJson(const TimelineLine& line) {
    if (const auto* reaction = std::get_if<Reaction>(&line)) return ReactionJson(*reaction, line);
    if (const auto* missed = std::get_if<MissedLine>(&line)) return MissedJson(*missed, line);
    // Any line that is neither a Reaction nor a MissedLine is read as a WorldEvent. World events
    // are instants, so end repeats t and who is the world.
    json j = WorldEventJson(std::get<scenario::WorldEvent>(line));
    j["end"] = j["t"];
    j["who"] = NamesOf(Who::World).key;
    j["text"] = Describe(line);
    return j;
}

// Lays the samples out column-wise: index i of every array belongs to the same sample, so all
// seven arrays have the same length. No samples gives seven empty arrays.
json CurvesJson(const std::vector<Sample>& curves) {
    json t = json::array(), health = json::array(), stamina = json::array(), deadEye = json::array(),
         horseHealth = json::array(), horseStamina = json::array(), mounted = json::array();
    for (const Sample& s : curves) {
        t.push_back(Seconds(s.timeUs / 1000));
        health.push_back(s.character.health);
        stamina.push_back(Single(s.character.stamina));
        deadEye.push_back(Single(s.character.deadEye));
        horseHealth.push_back(s.horse.health);
        horseStamina.push_back(Single(s.horse.stamina));
        mounted.push_back(s.mounted);
    }
    return {{"t", t}, {"health", health}, {"stamina", stamina}, {"dead_eye", deadEye},
            {"horse_health", horseHealth}, {"horse_stamina", horseStamina}, {"mounted", mounted}};
}

json MapJson(const RunReport& r) {
    json route = json::array();
    for (std::size_t i = 0; i < r.route.size(); ++i) {
        // The first route point is always labelled "start", whatever its step kind. Later points
        // take the name of their step.
        route.push_back({{"at", Point(r.route[i].x, r.route[i].y)},
                         {"step", i == 0 ? std::string_view("start") : StepKey(r.route[i].kind)}});
    }
    json plants = json::array();
    for (const MapPlant& p : r.plants) {
        plants.push_back({{"name", scenario::NameOfModel(p.model)},
                          {"kind", PlantKindKey(p.kind)},
                          {"at", Point(p.x, p.y)},
                          {"vetoed", p.vetoed}});
    }
    return {{"route", route}, {"horse_start", Point(r.horseStart.x, r.horseStart.y)}, {"plants", plants}};
}

}  // namespace

json SummaryToJson(const Summary& summary) {
    json j = json::object();
    // Keyed by figure key. If two figures share a key, the later one overwrites the earlier.
    for (const Figure& figure : summary) j[std::string(figure.key)] = FigureValue(figure, figure.value);
    return j;
}

json SettingsToJson(const SettingsAsRead& settings) {
    json values = json::object();
    json read = json::array();
    for (const SettingReading& reading : settings.readings) {
        values[reading.setting->key] = reading.value;
        read.push_back({{"section", reading.setting->section},
                        {"key", reading.setting->key},
                        {"value", reading.value},
                        {"default", reading.setting->fallback},
                        {"from", reading.fromOverride ? "override" : reading.line != 0 ? "file" : "default"},
                        {"line", reading.line},
                        {"text", DescribeSettingValue(*reading.setting, reading.value)}});
    }
    json warnings = json::array();
    for (const SettingsWarning& warning : settings.warnings) {
        warnings.push_back({{"line", warning.line}, {"message", warning.message}});
    }
    return {{"source", settings.source},
            {"values", values},
            {"read", read},
            {"warnings", warnings},
            {"warnings_in_all", settings.warningsInAll}};
}

json ReportToJson(const RunReport& r) {
    json j;
    j["format"] = kReportFormat;
    j["scenario"] = {{"file", r.scenario.file},
                     {"name", r.scenario.name},
                     {"seed", r.scenario.seed},
                     {"seconds", r.scenario.seconds},
                     {"frame_time", static_cast<double>(r.scenario.frameUs) / 1.0e6},
                     {"passes", r.scenario.passes}};
    j["settings"] = SettingsToJson(r.settings);
    json rolls = json::array();
    for (const DamageRoll& roll : r.rolls) {
        rolls.push_back({{"name", roll.name}, {"modifier", roll.modifier}, {"raw", roll.raw}, {"applied", roll.applied}});
    }
    j["damage_rolls"] = rolls;
    j["maxima"] = {{"character", VitalsJson(r.characterMax)}, {"horse", VitalsJson(r.horseMax)}};
    j["map"] = MapJson(r);
    json world = json::array();
    for (const scenario::WorldEvent& event : r.worldEvents) world.push_back(WorldEventJson(event));
    j["world_events"] = world;
    json timeline = json::array();
    for (const TimelineLine& line : r.timeline) timeline.push_back(LineJson(line));
    j["timeline"] = timeline;
    j["curves"] = CurvesJson(r.curves);
    j["summary"] = SummaryToJson(r.summary);
    return j;
}

namespace {

// "lower" or "higher" is better for the player; "" when neither is.
std::string_view BetterName(Better better) {
    switch (better) {
        case Better::Lower: return "lower";
        case Better::Higher: return "higher";
        // Neither falls out of the switch to the empty name, as does any value outside the enum.
        case Better::Neither: break;
    }
    return "";
}

}  // namespace

// Keeps the summary's order in an array, so readers get the figures' sequence as well as their
// metadata.
json FiguresToJson(const Summary& summary) {
    json figures = json::array();
    for (const Figure& f : summary) {
        figures.push_back({{"key", f.key}, {"label", f.label}, {"plain", f.plain}, {"explain", f.explain},
                           {"better", BetterName(f.better)}, {"first_glance", f.firstGlance},
                           {"decimals", f.decimals}, {"who", NamesOf(f.who).key}});
    }
    return figures;
}

json ComparisonToJson(const RunReport& a, const RunReport& b) {
    json difference = json::object();
    // Figures are paired by index, not by key, and the loop stops at the shorter summary. Each
    // entry is b minus a under a's key and a's precision flag, e.g. a = 12.5 and b = 10 give -2.5.
    for (std::size_t i = 0; i < a.summary.size() && i < b.summary.size(); ++i) {
        difference[std::string(a.summary[i].key)] = FigureValue(a.summary[i], b.summary[i].value - a.summary[i].value);
    }
    return {{"format", kReportFormat}, {"a", ReportToJson(a)}, {"b", ReportToJson(b)},
            {"difference_b_minus_a", difference}};
}

}  // namespace thornbrake::report
