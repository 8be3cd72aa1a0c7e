// A tune's question read from the user's words, the ready goals, and the
// answers worked out from the plugin's rules without a run.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input_error.h"
#include "app/settings/setting_effects.h"
#include "app/settings/settings_choice.h"
#include "app/tune/tune_goals.h"
#include "app/tune/tune_question.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {
namespace {

// Runs f and returns the InputError message, or "(accepted)" when nothing was thrown, so a missing
// refusal fails the substring check and shows in its output. Other exceptions are not caught here.
template <typename F>
std::string Refusal(F&& f) {
    try {
        f();
    } catch (const InputError& e) {
        return e.what();
    }
    return "(accepted)";
}

// An equals sign asks for the nearest value, <= for the largest value at most the limit, and >=
// for the largest value at least the limit. The number after = may be negative.
TEST(TuneQuestion, TargetsReadAsNearestOrWithinALimit) {
    const struct Case {
        const char* text;
        const char* figure;
        TuneKind kind;
        double value;
    } cases[] = {
        {"trips_per_minute=0.5", "trips_per_minute", TuneKind::Closest, 0.5},
        {"died<=0.05", "died", TuneKind::LargestAtMost, 0.05},
        {"horse_final_health>=1", "horse_final_health", TuneKind::LargestAtLeast, 1},
        {"health_lost=-3", "health_lost", TuneKind::Closest, -3},
    };
    for (const Case& c : cases) {
        const TuneTarget t = ParseTarget(c.text);
        EXPECT_EQ(t.figure, c.figure) << c.text;
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.value, c.value) << c.text;
    }
}

// Read the same in every build (the page's library has no floating-point
// from_chars): plain decimals only.
TEST(TuneQuestion, NumbersAreDecimalsAsWritten) {
    const struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.5", 0.5}, {"-3", -3.0}, {"+2", 2.0}, {"1e-2", 0.01}, {".5", 0.5}, {"5.", 5.0}, {"2E3", 2000.0},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x1f", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
        {"1e400", std::nullopt}, {"1,5", std::nullopt},
    };
    // Signs, exponents in either case, and a bare leading or trailing dot are accepted. Words,
    // hex, surrounding spaces, a lone sign or dot, an exponent without digits, a value too large
    // for a double and a decimal comma all give no value.
    for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

TEST(TuneQuestion, WordsItCannotUseAreRefusedSayingWhy) {
    const SettingSpec& chance = *FindSetting("TripChance");
    // Each case is a call that must be refused, and only part of its message is checked, found
    // anywhere in it. Misspelt settings, figures and goals get the nearest name suggested. Figures
    // of runs take mean, median, p5 or p95, while amounts of the rules take low, middle or high.
    const struct Case {
        std::function<void()> read;
        const char* says;
    } cases[] = {
        {[] { ParseTarget("trips"); }, "--target trips: write FIGURE=VALUE"},
        {[] { ParseTarget("=3"); }, "write FIGURE=VALUE"},
        {[] { ParseTarget("trips=abc"); }, "'abc' is not a number"},
        {[] { ParseTarget("trips=inf"); }, "'inf' is not a number"},
        {[] { ParseRange("5:1"); }, "LOW must not be above HIGH"},
        {[] { ParseRange("0:1001"); }, "a range spans at most 1000"},
        {[] { ParseRange("0-5"); }, "write LOW:HIGH"},
        {[] { ParseRange("0:9999999999"); }, "two whole numbers a setting can hold"},
        {[] { ParseStatistic("average"); }, "--stat average: give mean, median, p5 or p95"},
        {[] { ParseVary("TripChanse"); }, "did you mean 'TripChance'?"},
        {[&] { MakeQuestion(chance, ParseTarget("trip=1"), std::nullopt, std::nullopt); },
         "--target trip: no such figure; did you mean 'trips'?"},
        {[&] { MakeQuestion(chance, ParseTarget("cactus_fast.heath=1"), std::nullopt, std::nullopt); },
         "did you mean 'cactus_fast.health'?"},
        {[&] { MakeQuestion(chance, ParseTarget("trips=1"), Statistic::Middle, std::nullopt); },
         "trips is a figure of runs; give mean, median, p5 or p95"},
        {[&] { MakeQuestion(chance, ParseTarget("trip_run.chance=5"), Statistic::P95, std::nullopt); },
         "trip_run.chance is an amount of the rules, a range; give low, middle or high"},
    };
    for (const Case& c : cases) {
        const std::string said = Refusal(c.read);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// Above this TripChance nothing more trips: every draw already does in
// every kind of bush and band.
TEST(TuneQuestion, TripChanceIsSearchedUpToWhereEveryDrawTrips) {
    // The top of the search range is the smallest value at which every trip entry has 100 rolls
    // that trip: at high every entry does, and one below, at least one does not. The range starts
    // at 0.
    const TuneRange range = SearchRangeOf(*FindSetting("TripChance"));
    EXPECT_EQ(range.low, 0);
    auto everyDraw = [](std::int32_t chance) {
        Settings s = DefaultSettings();
        s.TripChance = chance;
        bool all = true;
        for (const TripChance& trip : EffectsOf(s).trips) all = all && trip.rollsThatTrip == 100;
        return all;
    };
    EXPECT_TRUE(everyDraw(range.high));
    EXPECT_FALSE(everyDraw(range.high - 1));
}

TEST(TuneQuestion, AmountsOfTheRulesAreAnsweredAtEveryValueWithoutARun) {
    const report::SettingsAsRead defaults = NoSettingsFile();
    const struct Case {
        const char* setting;
        const char* target;
        std::optional<Statistic> statistic;
        std::int32_t value;
        double at;
        bool reached;
    } cases[] = {
        // 60-90 at 2 (middle 75), 90-135 at 3 (112.5): 75 is nearer 80.
        {"CactusHealthDamageModifier", "cactus_fast.health=80", std::nullopt, 2, 75, true},
        // The largest whose worst hit stays at 100 or less: 90 at 2, 135 at 3.
        {"CactusHealthDamageModifier", "cactus_fast.health<=100", Statistic::High, 2, 90, true},
        {"TripChance", "trip_run.chance=10", std::nullopt, 11, 10, true},
        // TripChance does not touch a cactus: every value gives 37.5, the default's wins.
        {"TripChance", "cactus_fast.health=80", std::nullopt, 15, 37.5, false},
    };
    // Questions about amounts of the rules are answered by computing every value in the range, not
    // by runs. So measured holds one entry per value, high minus low plus one, and the method is
    // Rules. In the last case every value ties, the default 15 is chosen, and reached is false.
    for (const Case& c : cases) {
        const TuneQuestion q = MakeQuestion(*FindSetting(c.setting), ParseTarget(c.target), c.statistic, std::nullopt);
        ASSERT_TRUE(q.figure.FromRules()) << c.target;
        const TuneAnswer a = AnswerFromRules(q, defaults);
        EXPECT_EQ(a.at.value, c.value) << c.target;
        EXPECT_EQ(a.at.statistic, c.at) << c.target;
        EXPECT_EQ(a.reached, c.reached) << c.target;
        EXPECT_EQ(a.method, TuneMethod::Rules) << c.target;
        EXPECT_EQ(a.measured.size(), static_cast<std::size_t>(q.range.high - q.range.low + 1)) << c.target;
    }
}

// A value on top of a settings file wins over the file's own.
TEST(TuneQuestion, EachValueRunsWithTheFileAndTheValueOnTop) {
    // The file sets TripChance to 40 and TripCooldown to 9. Each value tried replaces only
    // TripChance, so the cooldown stays 9 and the source text handed on carries TripChance=0 or
    // TripChance=7.
    const report::SettingsAsRead file = SettingsOfFile("mine.ini", "[BUSH_EFFECT]\nTripChance=40\nTripCooldown=9\n");
    const TuneQuestion q = MakeQuestion(*FindSetting("TripChance"), ParseTarget("trips=1"), std::nullopt, std::nullopt);
    const std::vector<std::int32_t> values = {0, 7};
    const std::vector<report::SettingsAsRead> each = SettingsForValues(q, file, values);
    ASSERT_EQ(each.size(), 2u);
    for (std::size_t i = 0; i < each.size(); ++i) {
        EXPECT_EQ(each[i].values.TripChance, values[i]);
        EXPECT_EQ(each[i].values.TripCooldown, 9);
        EXPECT_NE(each[i].source.find("TripChance=" + std::to_string(values[i])), std::string::npos) << each[i].source;
    }
}

TEST(TuneGoals, EachGoalIsATuneOfItsSetting) {
    // A maximum health of 400 gives goals counted in percent of health their base. Each goal's own
    // example, printed as a plain number, must parse, map to its setting and figure, and appear
    // again in both the question and the answer in words.
    scenario::Scenario s;
    s.character.max.health = 400;
    for (const TuneGoal& goal : TuneGoals()) {
        const std::string text = std::string(goal.name) + "=" + PlainNumber(goal.example);
        const GoalAsked asked = ParseGoal(text);
        const TuneQuestion q = GoalQuestion(asked, s, std::nullopt);
        EXPECT_EQ(std::string(q.setting->key), goal.setting) << text;
        EXPECT_EQ(q.figure.name, goal.figure) << text;
        // The question in words holds the number where N stood.
        const std::string words = GoalInWords(asked);
        EXPECT_NE(words.find(" " + PlainNumber(goal.example) + " "), std::string::npos) << words;
        EXPECT_EQ(words.find(" N "), std::string::npos) << words;
        // The answer in words reads the player's number back from the target.
        const std::string says = goal.says(q.target, FactsOf(s));
        EXPECT_NE(says.find(PlainNumber(goal.example)), std::string::npos) << says;
    }
}

TEST(TuneGoals, ThePlayersNumberBecomesTheTarget) {
    scenario::Scenario s;
    s.character.max.health = 400;
    // Each goal's number becomes a target. Trip-every 2 becomes 0.5, its reciprocal. Never-killed
    // 95 becomes 0.05, one minus 95 percent, as a limit the mean may not exceed. Horse-survives 1
    // becomes a floor on the p5.
    const struct Case {
        const char* goal;
        TuneKind kind;
        Statistic statistic;
        double target;
    } cases[] = {
        {"trip-every=2", TuneKind::Closest, Statistic::Mean, 0.5},
        {"cactus-bar=20", TuneKind::Closest, Statistic::Middle, 80},  // 20 % of 400
        {"never-killed=95", TuneKind::LargestAtMost, Statistic::Mean, 0.05},
        {"horse-survives=1", TuneKind::LargestAtLeast, Statistic::P5, 1},
    };
    for (const Case& c : cases) {
        const TuneQuestion q = GoalQuestion(ParseGoal(c.goal), s, std::nullopt);
        EXPECT_EQ(q.kind, c.kind) << c.goal;
        EXPECT_EQ(q.statistic, c.statistic) << c.goal;
        EXPECT_DOUBLE_EQ(q.target, c.target) << c.goal;
    }
}

TEST(TuneGoals, NumbersOutOfBoundsAndUnknownGoalsAreRefused) {
    // Numbers outside a goal's bounds, or not numbers at all, are refused with what N means. A
    // goal written without =N asks for the number, and an unknown name gets either the nearest
    // goal or the list of all four.
    const struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"trip-every=0", "'0' does not fit; N: minutes between two trips"},
        {"never-killed=101", "'101' does not fit; N: percent of runs (0 to 100)"},
        {"never-killed=-1", "does not fit"},
        {"cactus-bar=x", "'x' does not fit"},
        {"cactus-bar", "give the number too, as cactus-bar=N"},
        {"horse-survive=1", "no such goal; did you mean 'horse-survives'?"},
        {"zzz=1", "no such goal; the goals are trip-every cactus-bar never-killed horse-survives"},
    };
    for (const Case& c : cases) {
        const std::string said = Refusal([&] { ParseGoal(c.text); });
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace thornbrake::app
