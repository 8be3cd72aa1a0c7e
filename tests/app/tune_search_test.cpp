// The search for a setting's value, driven over made-up curves: which values
// it asks for, and the answer it settles on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tune/tune_search.h"

namespace thornbrake::app {
namespace {

using Curve = std::function<double(std::int32_t)>;

// A curve given at a few values and flat after the last.
Curve Table(std::map<std::int32_t, double> points) {
    return [points](std::int32_t v) {
        const auto it = points.upper_bound(v);
        return std::prev(it)->second;
    };
}

// What the measured curves below look like: the share of runs that died in
// the desert walk as the health modifier grows (it dips at 9), and the
// horse's p5 health at the end of the ride (it recovers at 7).
const Curve kDied = Table({{0, 0.0}, {5, 0.3}, {6, 0.6}, {7, 0.5}, {8, 0.2}, {9, 0.1}, {10, 0.3}, {11, 0.6},
                           {12, 0.8}, {13, 0.9}, {14, 1.0}});
const Curve kHorseP5 = Table({{0, 120}, {1, 55}, {2, 46.9}, {3, 22.9}, {4, 0}, {7, 28}, {8, 14}, {9, 1}, {10, 0}});
// Trips a minute in the bush thicket against TripChance, rising ever slower.
const Curve kTrips = [](std::int32_t v) {
    const std::map<std::int32_t, double> low = {{0, 0.0}, {1, 0.41}, {2, 1.40}, {3, 1.97}, {4, 2.33}};
    return v <= 4 ? low.at(v) : 2.33 + (v - 4) * 0.0174;
};

struct Driven {
    TuneAnswer answer;
    std::vector<std::vector<std::int32_t>> rounds;
};

// Runs the search to its end, failing the test if it asks for a value
// twice or outside its range.
Driven Drive(const SearchTerms& terms, const Curve& curve) {
    TuneSearch search(terms);
    Driven driven;
    std::set<std::int32_t> asked;
    while (!search.Done()) {
        const std::vector<std::int32_t> values = search.Proposal();
        driven.rounds.push_back(values);
        std::vector<Measured> measured;
        for (const std::int32_t v : values) {
            EXPECT_TRUE(asked.insert(v).second) << "asked twice for " << v;
            EXPECT_GE(v, terms.low);
            EXPECT_LE(v, terms.high);
            measured.push_back({v, curve(v), curve(v) - 1, curve(v) + 1});
        }
        search.Take(measured);
        if (driven.rounds.size() > 100) ADD_FAILURE() << "the search does not end";
        if (driven.rounds.size() > 100) break;
    }
    driven.answer = search.Answer();
    EXPECT_EQ(driven.answer.measured.size(), asked.size());
    return driven;
}

TEST(TuneSearch, SettlesOnTheValueNearestTheTarget) {
    const struct Case {
        const char* what;
        SearchTerms terms;
        Curve curve;
        std::int32_t value;
        bool reached;
        TuneMethod method;
    } cases[] = {
        {"rising, hit exactly", {0, 202, 15, TuneKind::Closest, 0.5}, [](std::int32_t v) { return v / 10.0; }, 5, true,
         TuneMethod::Bisection},
        {"between two values: the nearer", {0, 202, 15, TuneKind::Closest, 0.5}, kTrips, 1, true, TuneMethod::Bisection},
        {"falling", {0, 100, 1, TuneKind::Closest, 43}, [](std::int32_t v) { return 120.0 - 7 * v; }, 11, true,
         TuneMethod::Bisection},
        {"the default itself", {0, 202, 15, TuneKind::Closest, 1.5}, [](std::int32_t v) { return v / 10.0; }, 15, true,
         TuneMethod::Spread},
        // The answer's stretch does not rise steadily (0.3, 0.5, 0.2): every value in it is run.
        {"not steady: scanned", {0, 100, 1, TuneKind::Closest, 0.2}, kDied, 8, true, TuneMethod::Scan},
        {"a small range is run whole", {-1, 10, 4, TuneKind::Closest, 6.2}, [](std::int32_t v) { return 2.0 * v; },
         3, true, TuneMethod::Scan},
        // Beyond the most the setting gives: where the plateau begins, the end nearer the default.
        {"above reach", {0, 100, 1, TuneKind::Closest, 80}, [](std::int32_t v) { return std::min(v, 37) * 1.0; }, 37,
         false, TuneMethod::Bisection},
        {"below reach, the default on the plateau", {0, 100, 1, TuneKind::Closest, -5},
         [](std::int32_t v) { return std::max(v - 40, 0) * 1.0; }, 1, false, TuneMethod::Spread},
        {"the setting changes nothing", {0, 100, 1, TuneKind::Closest, 5}, [](std::int32_t) { return 3.0; }, 1, false,
         TuneMethod::Spread},
    };
    for (const Case& c : cases) {
        const TuneAnswer a = Drive(c.terms, c.curve).answer;
        EXPECT_EQ(a.at.value, c.value) << c.what;
        EXPECT_EQ(a.at.statistic, c.curve(c.value)) << c.what;
        EXPECT_EQ(a.reached, c.reached) << c.what;
        EXPECT_EQ(a.method, c.method) << c.what;
        // Shown beside its neighbours, as measured.
        if (c.value > c.terms.low) {
            ASSERT_TRUE(a.below) << c.what;
            EXPECT_EQ(a.below->statistic, c.curve(c.value - 1)) << c.what;
        }
        if (c.value < c.terms.high) {
            ASSERT_TRUE(a.above) << c.what;
            EXPECT_EQ(a.above->statistic, c.curve(c.value + 1)) << c.what;
        }
    }
}

TEST(TuneSearch, TheLargestValueWithinALimit) {
    const struct Case {
        const char* what;
        SearchTerms terms;
        Curve curve;
        std::int32_t value;
        bool reached;
    } cases[] = {
        {"died at most 5 %", {0, 100, 1, TuneKind::LargestAtMost, 0.05}, kDied, 4, true},
        // The dip at 9 meets 10 % again, but 5 to 8 do not: 4 is the answer.
        {"died at most 10 %", {0, 100, 1, TuneKind::LargestAtMost, 0.1}, kDied, 4, true},
        {"the horse keeps 1 health (p5)", {0, 100, 1, TuneKind::LargestAtLeast, 1}, kHorseP5, 3, true},
        // Falling steadily past the limit far from the spread's values: the
        // bisection's boundary, and every value below it run.
        {"a steady fall, at least", {0, 100, 1, TuneKind::LargestAtLeast, 50},
         [](std::int32_t v) { return 100.0 - v; }, 50, true},
        {"every value meets it", {0, 100, 1, TuneKind::LargestAtMost, 2}, kDied, 100, true},
        // None meets: the one that comes nearest, said to be out of reach.
        {"none meets", {0, 100, 1, TuneKind::LargestAtMost, 0.1}, [](std::int32_t v) { return 0.5 + v / 100.0; }, 0,
         false},
        {"none meets, at least", {0, 100, 1, TuneKind::LargestAtLeast, 200}, kHorseP5, 0, false},
    };
    for (const Case& c : cases) {
        const TuneAnswer a = Drive(c.terms, c.curve).answer;
        EXPECT_EQ(a.at.value, c.value) << c.what;
        EXPECT_EQ(a.reached, c.reached) << c.what;
        // An answer says that every value below it keeps within: each was run.
        std::set<std::int32_t> run;
        for (const Measured& m : a.measured) run.insert(m.value);
        for (std::int32_t v = c.terms.low; c.reached && v <= c.value; ++v) EXPECT_TRUE(run.contains(v)) << c.what << " " << v;
        if (c.reached && c.value < c.terms.high) {
            ASSERT_TRUE(a.above) << c.what;
            EXPECT_EQ(a.above->statistic, c.curve(c.value + 1)) << c.what;
        }
    }
}

TEST(TuneSearch, ATieGoesToTheValueNearerTheDefault) {
    // 6 gives 60 and 7 gives 50: both 5 from 55.
    const Curve falling = [](std::int32_t v) { return 120.0 - 10 * v; };
    const struct Case {
        std::int32_t defaultValue;
        std::int32_t value;
        std::int32_t tiedWith;
    } cases[] = {{1, 6, 7}, {40, 7, 6}};
    for (const Case& c : cases) {
        const TuneAnswer a = Drive({0, 100, c.defaultValue, TuneKind::Closest, 55}, falling).answer;
        EXPECT_EQ(a.at.value, c.value) << c.defaultValue;
        ASSERT_TRUE(a.tiedWith) << c.defaultValue;
        EXPECT_EQ(a.tiedWith->value, c.tiedWith) << c.defaultValue;
    }
    EXPECT_FALSE(Drive({0, 100, 1, TuneKind::Closest, 56}, falling).answer.tiedWith);
}

TEST(TuneSearch, TheFirstRoundSpreadsFromTheDefaultAndLaterRoundsHalve) {
    const Driven d = Drive({0, 202, 15, TuneKind::Closest, 0.5}, kTrips);
    ASSERT_GE(d.rounds.size(), 2u);
    EXPECT_EQ(d.rounds[0], (std::vector<std::int32_t>{0, 7, 11, 13, 14, 15, 16, 17, 19, 23, 31, 47, 79, 143, 202}));
    // Between 0 and 7, one value a round: 3, 1, 2; then 1's neighbours are known.
    EXPECT_EQ(d.rounds.size(), 4u);
    EXPECT_EQ(d.answer.spreadValues, 15);
    EXPECT_EQ(d.answer.halvings, 3);
    EXPECT_EQ(d.answer.stretchFrom, 0);
    EXPECT_EQ(d.answer.stretchTo, 7);
    EXPECT_TRUE(d.answer.steady);
    // The dips of the death curve are told.
    EXPECT_FALSE(Drive({0, 100, 1, TuneKind::Closest, 0.2}, kDied).answer.steady);
}

TEST(TuneSearch, TakesOnlyWhatItProposed) {
    TuneSearch search({0, 100, 1, TuneKind::Closest, 3});
    const std::vector<std::int32_t> values = search.Proposal();
    std::vector<Measured> measured;
    for (const std::int32_t v : values) measured.push_back({v, 1.0, 0.0, 2.0});
    EXPECT_THROW(search.Take(std::span(measured).first(1)), std::logic_error);
    measured.front().value += 1;
    EXPECT_THROW(search.Take(measured), std::logic_error);
    EXPECT_THROW(TuneSearch({5, 4, 4, TuneKind::Closest, 0}), std::logic_error);
}

}  // namespace
}  // namespace thornbrake::app
