/*
 * Turns a finished run report into a few plain sentences. Figures are looked up by key in the
 * summary, and the first world event of a kind gives a time in seconds. Small helpers word
 * lengths, counts and losses of health. StoryOf tells the sentences in a fixed order: length and
 * health, then trips, death and the horse. It keeps the death sentence and its time apart for
 * callers, and StoryJson writes the same story out.
 */
#include "app/run_story.h"

#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "app/settings/setting_effects.h"
#include "report/summary.h"

namespace thornbrake::app {
namespace {

using WorldKind = scenario::WorldEvent::Kind;

// A figure missing from the summary reads as 0, which the story tells as nothing having happened.
double FigureOf(const report::RunReport& r, std::string_view key) {
    const auto at = report::FigureIndex(r.summary, key);
    return at ? r.summary[*at].value : 0.0;
}

// Only the earliest event of the kind counts; times are held in microseconds, so 47,000,000 gives
// 47.
std::optional<double> FirstAt(const report::RunReport& r, WorldKind kind) {
    for (const scenario::WorldEvent& e : r.worldEvents) {
        if (e.kind == kind) return static_cast<double>(e.timeUs) / 1e6;
    }
    return std::nullopt;
}

// "90" or "12.5": whole numbers without a fraction.
std::string Number(double value) {
    // Within a billionth of a whole number it prints with no fraction, so 90.0000000001 gives
    // "90"; otherwise one decimal, so 12.46 gives "12.5".
    return std::fabs(value - std::round(value)) < 1e-9 ? fmt::format("{:.0f}", value) : fmt::format("{:.1f}", value);
}

// "90-second", "20-minute", "100-hour": the unit that keeps the number small.
std::string LengthAdjective(double seconds) {
    // At the limits, 179 s stays "179-second", 180 s becomes "3-minute" and 10,800 s becomes
    // "3-hour".
    if (seconds < 180.0) return Number(seconds) + "-second";
    if (seconds < 3 * 3600.0) return Number(seconds / 60.0) + "-minute";
    return Number(seconds / 3600.0) + "-hour";
}

std::string Times(double count) {
    if (count == 1.0) return "once";
    if (count == 2.0) return "twice";
    return fmt::format("{:.0f} times", count);
}

// A loss of health told with its share of the full bar: "lose 271 health,
// two thirds of a full bar (400)", and the start when it is not a full bar
// ("; you start with 150"); `s` is the verb's ending ("loses").
std::string Loss(double lost, double max, double start, std::string_view bar, std::string_view s,
                 std::string_view who) {
    // The start is told only when it is below the full bar, and it always comes after whatever the
    // loss says.
    const std::string from = start < max ? fmt::format("; {} start{} with {:.0f}", who, s, start) : std::string();
    if (lost == 0.0) return fmt::format("lose{} no health", s) + from;
    // A negative loss means health went up, so it is told as a gain.
    if (lost < 0.0) return fmt::format("gain{} {:.0f} health from the plants", s, -lost) + from;
    // A bar of 0 or less has no share to tell, and ShareOfBar would divide by it.
    if (max <= 0.0) return fmt::format("lose{} {:.0f} health", s, lost) + from;
    return fmt::format("lose{} {:.0f} health, {} ({:.0f})", s, lost, ShareOfBar(lost, max, bar), max) + from;
}

}  // namespace

std::string ShareOfBar(double part, double whole, std::string_view bar) {
    struct Share {
        double value;
        std::string_view words;
    };
    static constexpr std::array<Share, 11> kShares = {{{0.1, "a tenth"},
                                                       {0.2, "a fifth"},
                                                       {0.25, "a quarter"},
                                                       {1.0 / 3.0, "a third"},
                                                       {0.4, "two fifths"},
                                                       {0.5, "half"},
                                                       {0.6, "three fifths"},
                                                       {2.0 / 3.0, "two thirds"},
                                                       {0.75, "three quarters"},
                                                       {0.8, "four fifths"},
                                                       {0.9, "nine tenths"}}};
    // Close enough to say without "about": within two hundredths of a bar.
    constexpr double kClose = 0.02;
    // For example, 271 of 400 is 0.6775. Two thirds (0.667) is the nearest share, 0.011 off and so
    // within kClose, which gives "two thirds of a full bar" with no "about".
    const double share = part / whole;
    if (share < 0.075) return fmt::format("less than a tenth of {}", bar);
    if (share > 1.0 + kClose) return fmt::format("{:.1f} times {}", share, bar);
    // From 0.95 up to 1.02 the bar itself is named: 0.97 gives "almost a full bar" and 1.01 just
    // "a full bar".
    if (share > 0.95) return fmt::format("{}{}", share < 1.0 - kClose ? "almost " : "", bar);
    const Share* nearest = &kShares.front();
    for (const Share& s : kShares) {
        // Strict less-than keeps the earlier share on a tie. For 0.3, a third (0.033 off) beats a
        // quarter (0.05 off), and since it is beyond kClose it reads "about a third".
        if (std::fabs(s.value - share) < std::fabs(nearest->value - share)) nearest = &s;
    }
    return fmt::format("{}{} of {}", std::fabs(nearest->value - share) > kClose ? "about " : "", nearest->words, bar);
}

RunStory StoryOf(const report::RunReport& r) {
    RunStory story;
    const std::optional<double> mounted = FirstAt(r, WorldKind::Mounted);
    const bool rode = mounted.has_value();
    // In the saddle from the start to the end: a ride, with no walk in it.
    const bool rideOnly = rode && *mounted == 0.0 && !FirstAt(r, WorldKind::Dismounted) &&
                          !FirstAt(r, WorldKind::HorseDied);
    // Any mount event at all makes it "walk and ride"; with no mount event it is a "walk".
    story.sentences.push_back(fmt::format("Over this {} {} you {}.", LengthAdjective(r.scenario.seconds),
                                          rideOnly ? "ride" : rode ? "walk and ride" : "walk",
                                          Loss(FigureOf(r, "health_lost"), r.characterMax.health,
                                               r.start.character.health, "a full bar", "", "you")));

    const double trips = FigureOf(r, "trips");
    story.sentences.push_back(trips == 0.0 ? std::string("You do not trip.") : "You trip " + Times(trips) + ".");

    // The died figure decides whether the player died. The time comes from the first Died event,
    // and without one the sentence has no time.
    if (FigureOf(r, "died") != 0.0) {
        story.diedAtSeconds = FirstAt(r, WorldKind::Died);
        story.death = story.diedAtSeconds ? "You die at " + DurationText(*story.diedAtSeconds) + "." : "You die.";
    } else {
        story.death = "You do not die.";
    }
    story.sentences.push_back(story.death);

    const double horseLost = FigureOf(r, "horse_health_lost");
    const std::optional<double> horseDied = FirstAt(r, WorldKind::HorseDied);
    // The horse gets a sentence only if it was ridden, its health changed, or it died.
    if (rode || horseLost != 0.0 || horseDied) {
        story.sentences.push_back("Your horse " +
                                  Loss(horseLost, r.horseMax.health, r.start.horse.health, "its full bar", "s", "it") +
                                  ".");
    }
    if (horseDied) story.sentences.push_back("Your horse dies at " + DurationText(*horseDied) + ".");
    return story;
}

nlohmann::json StoryJson(const RunStory& story) {
    // died_at is JSON null whenever no death time is known, whether or not the player died.
    return {{"sentences", story.sentences},
            {"death", story.death},
            {"died_at", story.diedAtSeconds ? nlohmann::json(*story.diedAtSeconds) : nlohmann::json(nullptr)}};
}

}  // namespace thornbrake::app
