/*
 * Checks a settings file against how the plugin's profile reader will read it and returns the
 * text, each setting's value and the line it came from, the typed settings and a list of warnings.
 * A Checker holds the original bytes, the 8-bit text the reader sees (from NarrowProfileText) and
 * that text's scanned lines. Run first flags binary-looking input, then ScanSections warns about
 * headers and keys that are misplaced or unknown, ReadKey reads each table setting with the
 * reader's own ProfileIntFromText and warns about how its line looks, and WarnOnEffect warns about
 * surprising effects of the values read. Warnings are then sorted by line and capped.
 */
#include "app/settings/settings_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "app/settings/effects_text.h"
#include "app/settings/ini_lines.h"
#include "app/settings/setting_effects.h"
#include "hazards/amounts.h"
#include "settings/profile_reader.h"
#include "settings/setting_lookup.h"
#include "sim/scenario/input_limits.h"
#include "sim/text/nearest_name.h"
#include "sim/text/escape.h"

namespace thornbrake::app {
namespace {

std::string Bracketed(std::string_view section) { return "[" + text::ShownText(section) + "]"; }

// A settings file is text; NUL bytes or many other control characters mean
// something else was given (an image, an archive, a game file).
bool LooksBinary(std::string_view text) {
    // Any NUL byte decides at once; otherwise the count excludes tab, CR and LF and includes DEL.
    std::size_t control = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return true;
        control += (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    }
    // More than one byte in twenty: 6 control bytes in 100 give 120 > 100 and count as binary, 5
    // give 100 and do not. Empty text gives false.
    return control > 0 && control * 20 > text.size();
}

// Returns the table's own spelling of the section, matched by the reader's SameProfileName, so
// callers can compare it directly with a setting's section.
std::optional<std::string_view> KnownSection(std::string_view name) {
    for (const std::string_view section : SettingSections()) {
        if (SameProfileName(section, name)) return section;
    }
    return std::nullopt;
}

// "[A], [B], [C] and [D]".
std::string SectionList() {
    // One section gets no separator, two are joined by " and ", more get commas with " and "
    // before the last.
    const auto sections = SettingSections();
    std::string list;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i != 0) list += i + 1 == sections.size() ? " and " : ", ";
        list += Bracketed(sections[i]);
    }
    return list;
}

// People write comments with ';' or '#'; the reader sees keys that no lookup
// matches, which is harmless, so they get no warning.
class Checker {
public:
    // The members are built in declaration order, so text_ exists before ScanIniLines reads it;
    // lines_ holds views into text_.
    explicit Checker(std::string_view text)
        : original_(text), text_(NarrowProfileText(text)), lines_(ScanIniLines(text_)) {}

    report::SettingsAsRead Run() {
        result_.fileText = std::string(original_);
        // Both report texts start as the original bytes.
        result_.pluginText = result_.fileText;
        if (!IsUtf16Profile(original_) && LooksBinary(original_)) {
            result_.notText = true;
            Warn(0, "not a text file (it holds NUL bytes or other control characters); the plugin reads it as "
                    "text all the same");
        }
        ScanSections();
        // ReadKey stores each reading at its setting's table index, so after this loop the
        // readings are in table order for the copy below.
        for (const SettingSpec& key : kSettingTable) ReadKey(key);
        std::array<std::int32_t, kSettingTable.size()> raw{};
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = result_.readings[i].value;
        // The typed record is built from the values as the reader returns them, defaults included,
        // so the effects below match what the plugin does.
        result_.values = TypedSettings(raw);
        const SettingsEffects effects = EffectsOf(result_.values);
        for (const SettingReading& reading : result_.readings) {
            if (reading.line != 0) WarnOnEffect(*reading.setting, reading, effects);
        }
        // Stable, so warnings on one line keep the order in which the checks made them.
        std::stable_sort(result_.warnings.begin(), result_.warnings.end(),
                         [](const report::SettingsWarning& a, const report::SettingsWarning& b) {
                             return a.line < b.line;
                         });
        // Capped after sorting so the warnings kept are the lowest lines'.
        BoundWarnings();
        // result_ is moved out, so Run is meant to be called once per Checker.
        return std::move(result_);
    }

private:
    // A file of endless mistakes (a log, a million unknown keys) gets its
    // first warnings and a count of the rest, not a screen per line.
    void BoundWarnings() {
        std::vector<report::SettingsWarning>& warnings = result_.warnings;
        // The total is taken before cutting and before the summary warning is added.
        result_.warningsInAll = warnings.size();
        const std::size_t most = scenario::kSettingsWarningLimit.most;
        if (warnings.size() <= most) return;
        const std::size_t rest = warnings.size() - most;
        // The summary points at the first dropped warning's line; with a limit of 100 and 250
        // warnings it keeps 100 and says "and 150 more warnings" from that line on. Appended after
        // the sort, it stays last, and its line is no lower than any kept one.
        const int from = warnings[most].line;
        warnings.resize(most);
        Warn(from, "and " + scenario::GroupedNumber(rest) + " more warning" + (rest == 1 ? "" : "s") +
                       " from this line on; " + scenario::LimitText(scenario::kSettingsWarningLimit));
    }

    void Warn(int line, std::string message) { result_.warnings.push_back({line, std::move(message)}); }

    // Sections, stray keys, unknown keys and keys in the wrong section.
    void ScanSections() {
        // Held as written in the file, for messages; comparisons go through KnownSection.
        std::optional<std::string_view> section;  // the current header's name as written
        bool sectionIgnored = false;              // a repeated header: never searched
        std::map<std::string, int> firstHeader;   // upper-cased name -> line
        std::vector<std::string> knownKeys;
        for (const SettingSpec& key : kSettingTable) knownKeys.emplace_back(key.key);
        std::vector<std::string> knownSections;
        for (const std::string_view name : SettingSections()) knownSections.emplace_back(name);

        for (const IniLine& line : lines_) {
            if (line.kind == IniLine::Kind::Section) {
                section = line.name;
                std::string upper(line.name);
                // ASCII-only upper-casing, so "[cactus]" and "[CACTUS]" share one map entry; other
                // bytes stay as written.
                for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
                // For a repeat, emplace leaves the first entry in place, so it->second is the
                // first header's line, and sectionIgnored skips every key up to the next header.
                const auto [it, first] = firstHeader.emplace(upper, line.number);
                sectionIgnored = !first;
                if (!first) {
                    Warn(line.number, "section " + Bracketed(line.name) + " appears again (first at line " +
                                          std::to_string(it->second) +
                                          "); the plugin reads only the first, so the keys below "
                                          "this header are ignored");
                } else if (!KnownSection(line.name)) {
                    std::string message = "unknown section " + Bracketed(line.name);
                    if (const auto near = text::NearestName(line.name, std::span<const std::string>(knownSections))) {
                        message += "; did you mean " + Bracketed(*near) + "?";
                    } else {
                        message += "; the plugin reads " + SectionList();
                    }
                    Warn(line.number, message);
                }
                continue;
            }
            // Blank lines, comment lines and keys under a repeated header get no key warnings.
            if (line.kind != IniLine::Kind::Key || IsComment(line) || sectionIgnored) continue;
            const SettingSpec* key = FindSetting(line.name);
            // A key before any header is never read; if its name is a known setting the message
            // says where it belongs.
            if (!section) {
                Warn(line.number, text::Quoted(line.name) + " stands before any section and is never read" +
                                      (key ? "; it belongs under " + Bracketed(key->section) : ""));
                continue;
            }
            const auto known = KnownSection(*section);
            if (key == nullptr) {
                // An unknown key in an unknown section stays silent, so the same mistake is not
                // reported twice.
                if (!known) continue;  // the unknown section has its own warning
                std::string message =
                    "unknown key " + text::Quoted(line.name) + " in " + Bracketed(*section) + " is never read";
                if (const auto near = text::NearestName(line.name, std::span<const std::string>(knownKeys))) {
                    message += "; did you mean " + text::Quoted(*near) + "?";
                }
                Warn(line.number, message);
                continue;
            }
            // A known key in its own section needs nothing here; ReadKey checks its value.
            if (known && *known == key->section) continue;
            // A known key in the wrong section: say which line the reader takes instead, or that
            // the fallback applies when there is none.
            const auto where = FindReadLine(*key);
            Warn(line.number, text::Quoted(key->key) + " is read only from " + Bracketed(key->section) +
                                  "; under " + Bracketed(*section) + " it is ignored" +
                                  (where ? " (line " + std::to_string((*where)->number) + " applies)"
                                         : " and the default " + std::to_string(key->fallback) +
                                               " applies"));
        }
    }

    // The line the reader takes the key from: the first key of that name in
    // the first section of the key's section name.
    std::optional<const IniLine*> FindReadLine(const SettingSpec& key) const {
        // Headers before the first match only reset inside; once inside, the next header ends the
        // search, so a later section of the same name is never searched, just as with the reader.
        bool inside = false;
        for (const IniLine& line : lines_) {
            if (line.kind == IniLine::Kind::Section) {
                if (inside) return std::nullopt;
                inside = SameProfileName(line.name, key.section);
                continue;
            }
            if (inside && line.kind == IniLine::Kind::Key && SameProfileName(line.name, key.key)) {
                return &line;
            }
        }
        return std::nullopt;
    }

    // Later lines of the same name in the section that is read.
    void WarnRepeats(const SettingSpec& key, const IniLine& first) {
        // The first line is found by address, so only later lines in the same section are
        // reported, and the search ends at the next header.
        bool inside = false;
        bool pastFirst = false;
        for (const IniLine& line : lines_) {
            if (line.kind == IniLine::Kind::Section) {
                if (inside) return;
                inside = SameProfileName(line.name, key.section);
                continue;
            }
            if (&line == &first) {
                pastFirst = true;
                continue;
            }
            if (inside && pastFirst && line.kind == IniLine::Kind::Key && SameProfileName(line.name, key.key)) {
                Warn(line.number, text::Quoted(key.key) + " appears again (first at line " +
                                      std::to_string(first.number) + "); the first one wins, so this "
                                      "line is ignored");
            }
        }
    }

    void ReadKey(const SettingSpec& key) {
        SettingReading reading;
        reading.setting = &key;
        // The value is what the reader itself returns from the original bytes; the scanned lines
        // only explain it.
        reading.value = ProfileIntFromText(original_, key.section, key.key, key.fallback);
        const auto line = FindReadLine(key);
        if (line) {
            const IniLine& found = **line;
            WarnRepeats(key, found);
            const std::string name = text::Quoted(key.key);
            const std::string fallback = std::to_string(key.fallback);
            // No '=' or an empty value leaves reading.line at 0, so these readings get no effect
            // warnings later.
            if (!found.hasEquals) {
                Warn(found.number, name + " has no '=' and no value; the default " + fallback + " applies");
            } else if (found.value.empty()) {
                Warn(found.number, name + " is empty; the default " + fallback + " applies");
            } else {
                // Only a line with a value becomes the reading's line.
                reading.line = found.number;
                WarnOnLooks(key, found, reading.value);
            }
        }
        result_.readings[SettingIndex(key)] = reading;
    }

    // A value the reader reads differently from how it looks.
    void WarnOnLooks(const SettingSpec& key, const IniLine& line, std::int32_t value) {
        const std::string name = text::Quoted(key.key);
        const std::string read = std::to_string(value);
        // The two lengths differ only when UnquoteProfileValue removed quotes: a raw "5" in quotes
        // is 3 characters, the value 1.
        const bool quoted = line.rawValue.size() != line.value.size();
        if (quoted) {
            Warn(line.number, name + " is quoted; the quotes are removed and it reads as " + read);
        }
        // The reader converts only the start of a value (its buffer is small).
        const std::string_view converted = ConvertedProfileValue(line.rawValue);
        // The number of characters named in the too-long warning is one smaller for a quoted
        // value.
        const std::size_t window = quoted ? kProfileIntegerMaxChars - 1 : kProfileIntegerMaxChars;
        const ProfileIntegerScan shape = ScanProfileInteger(converted);
        const std::string shown = text::Quoted(line.value);
        // No digits and no upper-case base prefix: "abc" reads as the reader's result for text
        // that is not a number.
        if (shape.digits == 0 && !shape.upperCasePrefix) {
            Warn(line.number, name + " = " + shown + " is not a number; it reads as " + read);
        } else if (shape.consumed == converted.size() && converted.size() < line.value.size()) {
            Warn(line.number, name + " = " + shown + " is too long: only its first " +
                                  std::to_string(window) + " characters are read, giving " + read);
        } else if (shape.consumed < line.value.size()) {
            std::string message = name + " = " + shown + " reads as " + read + ": reading stops at " +
                                  text::Quoted(line.value.substr(shape.consumed));
            message += shape.upperCasePrefix ? " (only a lower-case 0x, 0o or 0b starts a number in another base)"
                                             : " (no fractions, no inline comments)";
            Warn(line.number, message);
        } else if (!shape.fitsInt32) {
            Warn(line.number, name + " = " + shown + " does not fit in 32 bits and wraps around to " + read);
        }
    }

    // Values whose effect may surprise, told with what they do.
    void WarnOnEffect(const SettingSpec& key, const SettingReading& reading, const SettingsEffects& e) {
        const std::string name = text::Quoted(key.key);
        const std::string value = std::to_string(reading.value);
        const int line = reading.line;
        const std::string_view setting = key.key;
        // Only amount modifiers are checked for a negative sign.
        if (key.kind == SettingKind::AmountModifier && reading.value < 0) {
            Warn(line, name + " is negative (" + value +
                           "): the plugin passes negative amounts to the game as they are; what the game makes "
                           "of them is its own");
        }
        // A single killing hit is reported in preference to a killing moment, as in the notes.
        if (setting == "CactusHealthDamageModifier" && (e.characterHitCanKill || e.characterMomentCanKill)) {
            Warn(line, name + " is " + value + ": " +
                           (e.characterHitCanKill
                                ? "one hit can cost up to " + std::to_string(e.largestCharacterHit) +
                                      " health, so a cactus can kill although CactusLethal is off"
                                : "a cactus and a cholla touched at the same moment can cost up to " +
                                      std::to_string(e.largestCharacterMoment) +
                                      " health, so they can kill although CactusLethal is off") +
                           " (damage stops only once health is 136 or less)");
        }
        if (setting == "CactusHorseHealthDamageModifier" && e.horseHitCanKill) {
            Warn(line, name + " is " + value + ": one hit can cost the horse up to " +
                           std::to_string(e.largestHorseHit) +
                           " health, so a cactus can kill it although CactusHorseLethal is off (its damage stops "
                           "only once its health is 65 or less)");
        }
        // AmountModifier and Switch have nothing beyond the checks above.
        switch (key.kind) {
            case SettingKind::TickCount:
                // A positive count still warns when it lasts a minute or more: at half a second a
                // tick, 120 ticks make 60 s.
                if (reading.value <= 0) {
                    Warn(line, name + " is " + value +
                                   ": a duration of 0 or less disables the lingering cholla effect");
                } else if (e.lingeringAtLeastSeconds >= kLongSeconds) {
                    Warn(line, name + " is " + value + ": after each cholla contact the lingering effect lasts at "
                                   "least " + DurationText(e.lingeringAtLeastSeconds) +
                                   ", a cry every half second or more (and 8 health each while health is above 136, "
                                   "or always with CactusLethal on)");
                }
                break;
            case SettingKind::Cooldown:
                // A negative cool-down counts as no steps in EffectsOf; long holds warn from a
                // minute on.
                if (reading.value < 0) {
                    Warn(line, name + " is negative (" + value + "): there is no cool-down after a trip");
                } else if (e.tripHoldsSeconds >= kLongSeconds) {
                    Warn(line, name + " is " + value + ": after each trip no plant does anything for " +
                                   DurationText(e.tripHoldsSeconds));
                }
                break;
            case SettingKind::TripChance:
                WarnOnTrips(line, name, value, e);
                break;
            case SettingKind::AmountModifier:
            case SettingKind::Switch:
                break;
        }
    }

    // Bushes that can never trip, or that trip at every draw.
    void WarnOnTrips(int line, const std::string& name, const std::string& value, const SettingsEffects& e) {
        // A trip never happens with no tripping roll, and always happens when every roll from
        // kTripRollLow to kTripRollHigh trips.
        std::vector<const TripChance*> never;
        std::vector<const TripChance*> always;
        for (const TripChance& trip : e.trips) {
            if (trip.rollsThatTrip == 0) never.push_back(&trip);
            if (trip.rollsThatTrip >= kTripRollHigh - kTripRollLow + 1) always.push_back(&trip);
        }
        // When no entry can trip, one warning covers them all and the per-entry warnings are
        // skipped.
        if (never.size() == e.trips.size()) {
            Warn(line, name + " is " + value + ": bushes never trip (each draw still holds the plant effects for "
                                               "0.1 s)");
            return;
        }
        // Joins the chosen field of each entry as "a, b and c", picking the field through a
        // pointer to member.
        auto list = [](const std::vector<const TripChance*>& trips, std::string_view TripChance::*words) {
            std::string text;
            for (std::size_t i = 0; i < trips.size(); ++i) {
                text += (i == 0 ? "" : i + 1 == trips.size() ? " and " : ", ") + std::string(trips[i]->*words);
            }
            return text;
        };
        if (!never.empty()) Warn(line, name + " is " + value + ": " + list(never, &TripChance::never));
        if (!always.empty()) {
            // The entries that do not always trip are appended with their chances, the first after
            // "; " and the rest after ", ".
            std::string rest;
            for (const TripChance& trip : e.trips) {
                if (std::find(always.begin(), always.end(), &trip) != always.end()) continue;
                rest += (rest.empty() ? "; " : ", ") + ChanceText(trip) + " " + std::string(trip.what);
            }
            Warn(line, name + " is " + value + ": every draw trips " + list(always, &TripChance::what) + rest);
        }
    }

    // From this long on, a hold or a lingering effect is worth a word.
    static constexpr double kLongSeconds = 60.0;

    // A view of the caller's text, which must outlive the Checker.
    std::string_view original_;
    std::string text_;  // 8-bit, as the reader sees the file
    std::vector<IniLine> lines_;
    report::SettingsAsRead result_;
};

}  // namespace

// The Checker lives only for this full expression, during which the caller's text still exists.
report::SettingsAsRead CheckSettings(std::string_view text) { return Checker(text).Run(); }

}  // namespace thornbrake::app
