/*
 * Reads a scenario TOML file into a Scenario, checking every value and failing with a message that
 * points at the offending line. LoadScenario reads the file within its size limit, ParseScenario
 * parses the TOML and hands the root table to Parser, whose Parse reads the top-level keys and
 * then each section in a fixed order. TableFields wraps each table with the keys it accepts and
 * does the typed, range-checked reads. Parser keeps one running plant total across [[plant]] and
 * [[patch]] so the plant limit and the game-time limit see all of them. Each check ends the parse
 * through FailAt or Fail at the first error.
 */
#include "sim/scenario/scenario_parser.h"

#include <fstream>
#include <limits>
#include <map>
#include <optional>

#include "sim/text/nearest_name.h"
#include "sim/text/escape.h"
#include "sim/scenario/input_limits.h"
#include "sim/scenario/plant_names.h"
#include "settings/setting_lookup.h"
#include "sim/scenario/toml_fields.h"
#include "sim/scenario/toml_text_guard.h"

namespace thornbrake::scenario {

using text::NearestName;
using text::Quoted;

namespace {

// Durations and times are capped at 100 hours of game time.
constexpr double kMaxDuration = 100.0 * 3600.0;
constexpr double kMaxSpeed = 100.0;
constexpr std::int64_t kMaxHealth = 1'000'000;
// Also the largest max_dead_eye.
constexpr double kMaxStamina = 1.0e6;

// The seed check relies on TOML integers being signed 64-bit, so the largest one is always within
// kMaxSeed.
static_assert(kMaxSeed == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));


// "0x60A81CC4" written as a string: the identifier, as if unquoted.
std::optional<std::uint32_t> QuotedModelIdentifier(std::string_view text) {
    // Accepts "0x" or "0X" followed by one to eight hex digits; eight digits cannot overflow 32
    // bits.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text.substr(2)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // "0x1F" gives 1 * 16 + 15 = 31; mixed case is accepted.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

[[noreturn]] void FailUnknownPlant(const std::string& file, const toml::node& node,
                                   std::string_view name, bool groupsAllowed) {
    std::string message = "unknown plant " + Quoted(name);
    // Looked up to tell a group name from a typo.
    const auto group = ModelsByGroupOrName(name);
    if (!groupsAllowed && group) {
        // A group name where one plant belongs: it is its own nearest name.
        message = Quoted(name) + " names a group of plants, for [[patch]]; a [[plant]] is one of them, such as " +
                  Quoted(NameOfModel(group->front()));
    } else if (const auto nearest = NearestName(name, std::span<const std::string>(AllPlantNames()))) {
        message += "; did you mean " + Quoted(*nearest) + "?";
    } else {
        // Nothing close: list the whole catalogue so the user can pick a name.
        message += "; " + PlantNameHint();
        if (groupsAllowed) message += ", or a group: cactus, bush, bush-A ... bush-E";
    }
    // FailAt does not return here; the function is [[noreturn]].
    FailAt(file, node.source(), message);
}

class Parser {
public:
    // The root table is held by reference and must outlive the Parser; ParseScenario keeps it for
    // the Parser's whole use.
    Parser(const toml::table& root, std::string file, std::filesystem::path path, const ParseOptions& options)
        : root_(root), file_(std::move(file)), path_(std::move(path)), options_(options) {}

    Scenario Parse() {
        // Only these keys are allowed at the top level; TableFields is given the list to check
        // against.
        const TableFields top(root_, "the scenario", file_,
                              {"name", "description", "duration", "frame_time", "seed",
                               "settings", "overrides", "character", "horse", "route", "plant",
                               "patch", "mission", "control_off", "reactions"});
        Scenario scenario;
        scenario.file = path_;
        // Without a name the scenario takes the file's stem: "desert_walk.toml" gives
        // "desert_walk".
        scenario.name = top.String("name").value_or(path_.stem().string());
        scenario.description = top.String("description").value_or("");
        top.Require("duration");
        // Required, so the value is present here and can be dereferenced.
        scenario.duration = *top.Number("duration", {0.0, kMaxDuration, false, true, "s"});
        if (const auto frame = top.Number("frame_time", {0.001, 0.5, true, true, "s"})) {
            // Seconds become whole microseconds, rounded: 0.0166667 s gives 16667 µs.
            scenario.frameTimeUs = static_cast<std::int64_t>(*frame * 1.0e6 + 0.5);
        }
        constexpr double kAny = std::numeric_limits<double>::infinity();
        // The range is left open so the sign can be checked here with the seed range in the
        // message.
        if (const auto seed = top.Integer("seed", {-kAny, kAny})) {
            // A TOML integer is never above kMaxSeed, so only the sign can be wrong.
            if (*seed < 0) {
                top.Fail("seed", "'seed' must be " + std::string(kSeedRange) + ", not " + std::to_string(*seed));
            }
            scenario.seed = static_cast<std::uint64_t>(*seed);
        }
        // Sections are read in this order; plants come before CheckGameTime because it needs the
        // plant total.
        ReadSettings(top, scenario);
        ReadCharacter(top, scenario);
        ReadHorse(top, scenario);
        ReadRoute(top, scenario);
        for (const toml::table* plant : top.TableArray("plant")) ReadPlant(*plant, scenario);
        for (const toml::table* patch : top.TableArray("patch")) ReadPatch(*patch, scenario);
        for (const toml::table* mission : top.TableArray("mission")) ReadMission(*mission, scenario);
        for (const toml::table* off : top.TableArray("control_off")) {
            const TableFields fields(*off, "[[control_off]]", file_, {"from", "to"});
            scenario.controlOff.push_back(ReadInterval(fields));
        }
        ReadReactions(top, scenario);
        // Runs last: it needs the final duration and every plant counted.
        CheckGameTime(top, scenario);
        return scenario;
    }

private:
    void ReadSettings(const TableFields& top, Scenario& scenario) {
        if (const auto settings = top.String("settings")) {
            // An empty string would resolve to the scenario's own folder, not a file.
            if (settings->empty()) top.Fail("settings", "'settings' must name a file");
            std::filesystem::path file(*settings);
            // Relative paths are taken from the scenario's folder, not the working directory.
            if (file.is_relative()) file = path_.parent_path() / file;
            // Some callers skip the existence check through ParseOptions.
            if (options_.settingsFileMustExist && !std::ifstream(file, std::ios::binary)) {
                top.Fail("settings", "settings file " + Quoted(file.string()) +
                                         " cannot be read (paths are relative to the scenario)");
            }
            // Stored resolved, so later readers need not know where the scenario was.
            scenario.settingsFile = file;
        }
        const toml::table* overrides = top.Table("overrides");
        if (overrides == nullptr) return;
        std::vector<std::string> names;
        // The known setting keys, used only to suggest a name for an unknown one.
        for (const SettingSpec& setting : kSettingTable) names.emplace_back(setting.key);
        // The plugin's reader matches names regardless of case, so two keys
        // that differ only in case set one setting twice.
        std::map<const SettingSpec*, const toml::key*> seen;
        for (const auto& [key, node] : *overrides) {
            const SettingSpec* setting = FindSetting(key.str());
            if (setting != nullptr) {
                // The first key seen for a setting is kept so a later duplicate can point back at
                // it.
                const auto [earlier, first] = seen.emplace(setting, &key);
                // Duplicates are caught before the unknown check; that check only applies when no
                // setting was found.
                if (!first) FailTwice(*earlier->second, key);
            }
            if (setting == nullptr) {
                std::string message = "unknown setting " + Quoted(key.str()) + " in [overrides]";
                if (const auto nearest = NearestName(key.str(), std::span<const std::string>(names))) {
                    message += "; did you mean " + Quoted(*nearest) + "?";
                }
                FailAt(file_, key.source(), message);
            }
            std::int64_t value = 0;
            // A boolean becomes 1 or 0, so flags and numbers share one override form.
            if (const auto flag = node.value_exact<bool>()) {
                value = *flag ? 1 : 0;
            } else if (const auto integer = node.value_exact<std::int64_t>()) {
                value = *integer;
            } else {
                FailAt(file_, node.source(),
                       Quoted(key.str()) + " must be a whole number or true/false, not " +
                           std::string(TypeName(node)));
            }
            // Every override is stored as a 32-bit integer, so larger TOML integers are refused
            // with the allowed range.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                FailAt(file_, node.source(),
                       Quoted(key.str()) + " must fit in 32 bits (-2147483648 to 2147483647), not " +
                           std::to_string(value));
            }
            // Stored under the setting's own key, not as the user spelled it, so "tripchance" and
            // "TripChance" end up the same.
            scenario.overrides.push_back({std::string(setting->key), static_cast<std::int32_t>(value)});
        }
    }

    // The later of two keys naming one setting, with the line of the other.
    [[noreturn]] void FailTwice(const toml::key& a, const toml::key& b) const {
        // The table need not be walked in file order, so line and then column decide which key
        // came first and which one the error points at.
        const bool aFirst = a.source().begin.line < b.source().begin.line ||
                            (a.source().begin.line == b.source().begin.line &&
                             a.source().begin.column < b.source().begin.column);
        const toml::key& first = aFirst ? a : b;
        const toml::key& second = aFirst ? b : a;
        FailAt(file_, second.source(),
               Quoted(second.str()) + " sets the same setting as " + Quoted(first.str()) + " on line " +
                   std::to_string(first.source().begin.line) +
                   " (setting names match regardless of case); keep one of them");
    }

    void ReadCharacter(const TableFields& top, Scenario& scenario) {
        const toml::table* table = top.Table("character");
        if (table == nullptr) return;
        const TableFields fields(*table, "[character]", file_,
                                 {"start", "health", "max_health", "stamina", "max_stamina",
                                  "dead_eye", "max_dead_eye", "death_at"});
        ReadActor(fields, scenario.character, true);
        // A death time is allowed only for the character, and is left empty when not given.
        scenario.deathAt = fields.Number("death_at", {0.0, kMaxDuration, true, true, "s"});
    }

    void ReadHorse(const TableFields& top, Scenario& scenario) {
        const toml::table* table = top.Table("horse");
        if (table == nullptr) return;
        const TableFields fields(*table, "[horse]", file_,
                                 {"start", "health", "max_health", "stamina", "max_stamina"});
        ReadActor(fields, scenario.horse, false);
    }

    // Each value defaults to the actor's default, lowered to a maximum given
    // below it, and may not exceed its maximum.
    static void ReadActor(const TableFields& fields, ActorStart& actor, bool hasDeadEye) {
        sim::Vitals& now = actor.vitals;
        sim::Vitals& max = actor.max;
        // Fields not given keep the defaults the Scenario started with.
        actor.start = fields.Position("start").value_or(actor.start);
        // The maximum is read first because the current value's allowed range ends at it.
        max.health = static_cast<std::int32_t>(
            fields.Integer("max_health", {1.0, kMaxHealth}).value_or(max.health));
        now.health = static_cast<std::int32_t>(
            fields.Integer("health", {1.0, static_cast<double>(max.health), true, true, "(max_health)"})
                .value_or(std::min(now.health, max.health)));
        max.stamina = static_cast<float>(
            fields.Number("max_stamina", {0.0, kMaxStamina, false, true}).value_or(max.stamina));
        now.stamina = static_cast<float>(
            fields.Number("stamina", {0.0, max.stamina, true, true, "(max_stamina)"})
                .value_or(std::min(now.stamina, max.stamina)));
        // The horse has no dead-eye, so those keys are neither read nor allowed for it.
        if (!hasDeadEye) return;
        max.deadEye = static_cast<float>(
            fields.Number("max_dead_eye", {0.0, kMaxStamina, false, true}).value_or(max.deadEye));
        now.deadEye = static_cast<float>(
            fields.Number("dead_eye", {0.0, max.deadEye, true, true, "(max_dead_eye)"})
                .value_or(std::min(now.deadEye, max.deadEye)));
    }

    void ReadRoute(const TableFields& top, Scenario& scenario) {
        // Tracks the mount state through the steps, so a dismount without a mount, or a second
        // mount, fails at parse time.
        bool mounted = false;
        for (const toml::table* table : top.TableArray("route")) {
            const TableFields fields(*table, "[[route]]", file_,
                                     {"to", "speed", "pause", "mount", "dismount"});
            RouteStep step;
            const bool hasTo = fields.Has("to");
            // 'pause' is not counted as an action: it may go with 'to' (walk, then stand) or stand
            // alone.
            const int actions = (hasTo ? 1 : 0) + (fields.Has("mount") ? 1 : 0) +
                                (fields.Has("dismount") ? 1 : 0);
            if (actions > 1) {
                fields.FailTable("a [[route]] step does one thing: 'to' (with 'speed'), 'pause', "
                                 "'mount' or 'dismount'");
            }
            step.pause = fields.Number("pause", {0.0, kMaxDuration, true, true, "s"}).value_or(0.0);
            if (hasTo) {
                step.kind = RouteStep::Kind::Move;
                // Present because hasTo was checked, so dereferencing is sound.
                step.to = *fields.Position("to");
                fields.Require("speed");
                step.speed = static_cast<float>(
                    *fields.Number("speed", {0.0, kMaxSpeed, false, true, "m/s"}));
            } else if (fields.Has("speed")) {
                fields.Fail("speed", "'speed' belongs to a step with 'to'");
            } else if (fields.Has("mount")) {
                // 'mount = false' is refused, not read as "do nothing".
                if (!*fields.Boolean("mount")) fields.Fail("mount", "'mount' can only be true");
                if (mounted) fields.Fail("mount", "the character is already mounted here");
                // Mount and dismount take no time in the director, so a pause must be its own
                // step.
                if (fields.Has("pause")) fields.Fail("pause", "put 'pause' in a step of its own");
                step.kind = RouteStep::Kind::Mount;
                mounted = true;
            } else if (fields.Has("dismount")) {
                if (!*fields.Boolean("dismount")) {
                    fields.Fail("dismount", "'dismount' can only be true");
                }
                if (!mounted) fields.Fail("dismount", "the character is not mounted here");
                if (fields.Has("pause")) fields.Fail("pause", "put 'pause' in a step of its own");
                step.kind = RouteStep::Kind::Dismount;
                mounted = false;
            } else if (fields.Has("pause")) {
                step.kind = RouteStep::Kind::Pause;
            } else {
                fields.FailTable("a [[route]] step needs 'to' (with 'speed'), 'pause', 'mount' or "
                                 "'dismount'");
            }
            scenario.route.push_back(step);
        }
    }

    std::uint32_t ReadModel(const TableFields& fields) {
        const toml::node& node = fields.Require("model");
        if (const auto name = node.value_exact<std::string>()) {
            // A catalogue name is tried first, then a hex identifier written as a string.
            auto model = ModelByName(*name);
            if (!model) model = QuotedModelIdentifier(*name);
            if (!model) FailUnknownPlant(file_, node, *name, false);
            return *model;
        }
        if (const auto id = node.value_exact<std::int64_t>()) {
            // A TOML integer is signed 64-bit, so both ends of the 32-bit range are checked.
            if (*id < 0 || *id > 0xFFFFFFFFll) {
                FailAt(file_, node.source(),
                       "'model' identifiers are 32-bit: 0 to 0xFFFFFFFF, not " + std::to_string(*id));
            }
            return static_cast<std::uint32_t>(*id);
        }
        // Neither a string nor an integer; FailAt does not return, so no value is needed after it.
        FailAt(file_, node.source(),
               "'model' must be a plant name or a model identifier, not " +
                   std::string(TypeName(node)));
    }

    void ReadPlant(const toml::table& table, Scenario& scenario) {
        const TableFields fields(table, "[[plant]]", file_, {"model", "at", "vetoed"});
        PlacedPlant plant;
        plant.model = ReadModel(fields);
        fields.Require("at");
        plant.at = *fields.Position("at");
        plant.vetoed = fields.Boolean("vetoed").value_or(false);
        // Counted before the plant is stored, so an error stops the parse at the plant that
        // crossed the limit.
        AddPlants(1, fields, "this [[plant]]");
        scenario.plants.push_back(plant);
    }

    std::vector<std::uint32_t> ReadPatchModels(const TableFields& fields) {
        const toml::node& node = fields.Require("plants");
        std::vector<std::uint32_t> models;
        // Duplicates are kept, so a name listed twice takes two slots in the list ScatterPatch
        // picks from: ["cholla", "cholla", "cactus-1"] gives cholla two of three slots.
        auto add = [&](const toml::node& element) {
            const auto name = element.value_exact<std::string>();
            if (!name) {
                FailAt(file_, element.source(),
                       "'plants' must be a plant or group name, or a list of them, not " +
                           std::string(TypeName(element)));
            }
            // A quoted hex identifier is one model; it is tried before names.
            if (const auto id = QuotedModelIdentifier(*name)) {
                models.push_back(*id);
                return;
            }
            const auto found = ModelsByGroupOrName(*name);
            if (!found) FailUnknownPlant(file_, element, *name, true);
            models.insert(models.end(), found->begin(), found->end());
        };
        if (const toml::array* array = node.as_array()) {
            // An empty list would leave ScatterPatch nothing to pick from.
            if (array->empty()) fields.Fail("plants", "'plants' must not be empty");
            for (const toml::node& element : *array) add(element);
        } else {
            add(node);
        }
        return models;
    }

    void ReadPatch(const toml::table& table, Scenario& scenario) {
        const TableFields fields(table, "[[patch]]", file_,
                                 {"count", "plants", "min", "max", "centre", "radius", "vetoed"});
        Patch patch;
        fields.Require("count");
        // The count is also capped at the plant limit, so the int cast stays in range.
        patch.count = static_cast<int>(
            *fields.Integer("count", {1.0, static_cast<double>(kPlantLimit.most)}));
        // Added before the models are read, so an overflow points at 'count'.
        AddPlants(static_cast<std::uint64_t>(patch.count), fields, "'count'");
        patch.models = ReadPatchModels(fields);
        patch.vetoed = fields.Boolean("vetoed").value_or(false);
        const bool rectangle = fields.Has("min") || fields.Has("max");
        const bool circle = fields.Has("centre") || fields.Has("radius");
        // True for both a mixed area and no area at all, so exactly one kind must be given.
        if (rectangle == circle) {
            fields.FailTable("a [[patch]] needs an area: either 'min' and 'max' corners, or "
                             "'centre' and 'radius'");
        }
        if (rectangle) {
            fields.Require("min");
            fields.Require("max");
            patch.area.min = *fields.Position("min");
            patch.area.max = *fields.Position("max");
            // Only x and y are compared; scattered plants all take min's z.
            if (patch.area.min.x > patch.area.max.x || patch.area.min.y > patch.area.max.y) {
                fields.Fail("max", "'max' must not lie below or left of 'min'");
            }
        } else {
            fields.Require("centre");
            fields.Require("radius");
            patch.area.circle = true;
            patch.area.centre = *fields.Position("centre");
            patch.area.radius = *fields.Number("radius", {0.0, 1.0e5, false, true, "m"});
        }
        scenario.patches.push_back(std::move(patch));
    }

    Interval ReadInterval(const TableFields& fields) {
        fields.Require("from");
        fields.Require("to");
        Interval interval;
        interval.from = *fields.Number("from", {0.0, kMaxDuration, true, true, "s"});
        interval.to = *fields.Number("to", {0.0, kMaxDuration, true, true, "s"});
        // Intervals are half-open [from, to), so equal ends would hold no time.
        if (interval.to <= interval.from) fields.Fail("to", "'to' must come after 'from'");
        return interval;
    }

    void ReadMission(const toml::table& table, Scenario& scenario) {
        const TableFields fields(table, "[[mission]]", file_, {"from", "to", "query"});
        MissionInterval mission;
        mission.when = ReadInterval(fields);
        // With no 'query' the mission answers query A only.
        const std::string query = fields.String("query").value_or("A");
        if (query == "A") {
            mission = {mission.when, true, false};
        } else if (query == "B") {
            mission = {mission.when, false, true};
        } else if (query == "both") {
            mission = {mission.when, true, true};
        } else {
            fields.Fail("query", "'query' must be \"A\", \"B\" or \"both\", not " + Quoted(query));
        }
        scenario.missions.push_back(mission);
    }

    void ReadReactions(const TableFields& top, Scenario& scenario) {
        const toml::table* table = top.Table("reactions");
        if (table == nullptr) return;
        const TableFields fields(*table, "[reactions]", file_,
                                 {"trip_stun", "stamina_regen", "dead_eye_regen",
                                  "horse_stamina_regen"});
        Reactions& r = scenario.reactions;
        const Range seconds{0.0, 60.0, true, true, "s"};
        // Stun lengths are capped at 60 s and regeneration rates at 10,000 per second.
        const Range perSecond{0.0, 1.0e4, true, true, "per second"};
        // Keys not given keep the Reactions defaults (a 1.5 s stun, no regeneration).
        r.tripStun = fields.Number("trip_stun", seconds).value_or(r.tripStun);
        r.staminaRegen = fields.Number("stamina_regen", perSecond).value_or(r.staminaRegen);
        r.deadEyeRegen = fields.Number("dead_eye_regen", perSecond).value_or(r.deadEyeRegen);
        r.horseStaminaRegen =
            fields.Number("horse_stamina_regen", perSecond).value_or(r.horseStaminaRegen);
    }

    // The plants of every [[plant]] and [[patch]] together stay within the
    // limit: the world holds each of them for the whole run.
    void AddPlants(std::uint64_t count, const TableFields& fields, std::string_view what) {
        // A running total over every [[plant]] and [[patch]]: with 99,990 plants already, a count
        // of 20 brings it to 100,010 and fails.
        plants_ += count;
        if (plants_ <= kPlantLimit.most) return;
        const std::string message = std::string(what) + " brings the scenario to " + GroupedNumber(plants_) +
                                    " plants; " + LimitText(kPlantLimit) + " in all";
        // A patch's overflow points at its 'count' key; a single plant points at its whole table.
        if (what == "'count'") fields.Fail("count", message);
        fields.FailTable(message);
    }

    // A run's time grows with its game time and its plants together.
    void CheckGameTime(const TableFields& top, const Scenario& scenario) const {
        // Plant-seconds are compared in double: 50,000 plants for 10,000 s is 5e8, over the 3.6e8
        // limit.
        if (static_cast<double>(plants_) * scenario.duration <= static_cast<double>(kPlantTimeLimit.most)) return;
        // The message names the longest allowed duration: 3.6e8 / 50,000 is 7,200 s, "2 hours".
        const double longest = static_cast<double>(kPlantTimeLimit.most) / static_cast<double>(plants_);
        top.Fail("duration", "with " + GroupedNumber(plants_) + " plants a run lasts up to " + GameTimeText(longest) +
                                 " of game time, and 'duration' asks for " + GameTimeText(scenario.duration) +
                                 "; shorten it or use fewer plants");
    }

    const toml::table& root_;
    // Filled by AddPlants as sections are read and used by CheckGameTime at the end.
    std::uint64_t plants_ = 0;
    std::string file_;
    std::filesystem::path path_;
    ParseOptions options_;
};

}  // namespace

Scenario ParseScenario(std::string_view text, const std::filesystem::path& file, const ParseOptions& options) {
    const std::string name = file.string();
    // Text placement is checked on the raw text before TOML parsing.
    CheckNonAsciiPlacement(text, name);
    toml::table root;
    try {
        root = toml::parse(text, name);
    } catch (const toml::parse_error& error) {
        // A TOML syntax error is reported at its own position through the same error path as other
        // failures.
        FailAt(name, error.source(), SyntaxErrorText(error));
    }
    // The root table is local here and lives until Parse returns, as Parser's reference needs.
    return Parser(root, name, file, options).Parse();
}

Scenario LoadScenario(const std::filesystem::path& file, const ParseOptions& options) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScenarioError(file.string(), 1, 1, "cannot read the scenario file");
    // Read up to the limit, so that a mistaken path (a device, a huge file)
    // is refused before it takes the memory.
    std::string text;
    // 64 KiB at a time, on the stack.
    char chunk[1 << 16];
    // The gcount check keeps the last, partial chunk, which fails the read but still delivers
    // bytes.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so at most the limit plus one chunk is held before the file is
        // refused.
        if (text.size() > kScenarioFileLimit.most) {
            throw ScenarioError(file.string(), 1, 1,
                                "goes on past " + SizeText(kScenarioFileLimit.most) + "; " + LimitText(kScenarioFileLimit));
        }
    }
    return ParseScenario(text, file, options);
}

}  // namespace thornbrake::scenario
