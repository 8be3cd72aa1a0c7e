// The story of a run told from its report: the health lost with its share of
// the full bar, the trips, the death with its time, and the horse when it
// was ridden or hurt.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/run_story.h"
#include "report/summary.h"

namespace thornbrake::app {
namespace {

using Kind = scenario::WorldEvent::Kind;

// The inputs that shape one run's report: length, named summary figures, world events, and the bar
// sizes. A startHealth of -1 means the run begins at full health.
struct RunFacts {
    double seconds = 90.0;
    std::map<std::string, double> figures{};
    std::vector<scenario::WorldEvent> events{};
    std::int32_t maxHealth = 400;
    std::int32_t horseMaxHealth = 200;
    std::int32_t startHealth = -1;  // -1: a full bar
};

// Builds a report from RunFacts. It starts from an empty summary and sets only the named figures.
// An unknown figure name fails the test and is skipped. The horse always starts at its full bar.
report::RunReport ReportOf(const RunFacts& run) {
    report::RunReport r;
    r.scenario.seconds = run.seconds;
    r.characterMax.health = run.maxHealth;
    r.horseMax.health = run.horseMaxHealth;
    r.start.character.health = run.startHealth < 0 ? run.maxHealth : run.startHealth;
    r.start.horse.health = run.horseMaxHealth;
    r.summary = report::EmptySummary();
    for (const auto& [key, value] : run.figures) {
        const auto at = report::FigureIndex(r.summary, key);
        EXPECT_TRUE(at.has_value()) << key;
        if (at) r.summary[*at].value = value;
    }
    r.worldEvents = run.events;
    return r;
}

// Event times are whole microseconds; the cast truncates any fraction.
scenario::WorldEvent At(double seconds, Kind kind) {
    return {static_cast<std::int64_t>(seconds * 1e6), kind};
}

// Each case lists the full story, in order. A Mounted event makes the run a "ride", or a "walk and
// ride" when it comes mid-run. A run with no mount and no horse damage tells nothing of the horse.
// Shares are traced from the figures: 271 / 400 = 0.6775 is "two thirds", 50 / 200 is "a quarter",
// and 640 / 400 is "1.6 times". A negative loss is told as a gain. A horse bar of 0 drops the
// share clause. Long runs are told in larger units: 1200 s is "20-minute" and 360000 s is
// "100-hour".
TEST(RunStory, TellsWhatTheRunDidToThePlayer) {
    const struct Case {
        const char* what;
        RunFacts run;
        std::vector<std::string> sentences;
    } cases[] = {
        {"a walk and ride, hurt but alive",
         {.figures = {{"health_lost", 271}, {"trips", 1}, {"horse_health_lost", 50}},
          .events = {At(60.0, Kind::Mounted)}},
         {"Over this 90-second walk and ride you lose 271 health, two thirds of a full bar (400).", "You trip once.",
          "You do not die.", "Your horse loses 50 health, a quarter of its full bar (200)."}},
        {"in the saddle from start to end",
         {.seconds = 75.0, .figures = {{"horse_health_lost", 63}}, .events = {At(0.0, Kind::Mounted)}},
         {"Over this 75-second ride you lose no health.", "You do not trip.", "You do not die.",
          "Your horse loses 63 health, a third of its full bar (200)."}},
        {"a walk that costs nothing: no horse to speak of",
         {.seconds = 1200.0},
         {"Over this 20-minute walk you lose no health.", "You do not trip.", "You do not die."}},
        {"a death, with its time",
         {.seconds = 12.5,
          .figures = {{"health_lost", 400}, {"trips", 2}, {"died", 1}},
          .events = {At(7.3, Kind::Died)}},
         {"Over this 12.5-second walk you lose 400 health, a full bar (400).", "You trip twice.",
          "You die at 7.3 s."}},
        {"a character that starts weakened: the start is told",
         {.seconds = 15.0, .figures = {{"health_lost", 150}, {"died", 1}}, .events = {At(9.7, Kind::Died)},
          .maxHealth = 300, .startHealth = 150},
         {"Over this 15-second walk you lose 150 health, half of a full bar (300); you start with 150.",
          "You do not trip.", "You die at 9.7 s."}},
        {"negative damage heals; many trips",
         {.seconds = 360000.0, .figures = {{"health_lost", -40}, {"trips", 7}}},
         {"Over this 100-hour walk you gain 40 health from the plants.", "You trip 7 times.", "You do not die."}},
        {"the horse dies without the character riding it",
         {.figures = {{"horse_health_lost", 200}}, .events = {At(63.0, Kind::HorseDied)}},
         {"Over this 90-second walk you lose no health.", "You do not trip.", "You do not die.",
          "Your horse loses 200 health, its full bar (200).", "Your horse dies at 1 min 3 s."}},
        {"more than a full bar lost, to a bar of no size",
         {.figures = {{"health_lost", 640}, {"horse_health_lost", 5}}, .horseMaxHealth = 0},
         {"Over this 90-second walk you lose 640 health, 1.6 times a full bar (400).", "You do not trip.",
          "You do not die.", "Your horse loses 5 health."}},
    };
    // The case label is streamed so a failing row names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(StoryOf(ReportOf(c.run)).sentences, c.sentences) << c.what;
    }
}

// A death is kept in three forms: the sentence, the time as a number, and the JSON "died_at"
// field. The last is null when the character lives.
TEST(RunStory, TheDeathSentenceCarriesItsTime) {
    const RunStory died = StoryOf(ReportOf({.figures = {{"died", 1}}, .events = {At(47.0, Kind::Died)}}));
    EXPECT_EQ(died.death, "You die at 47 s.");
    ASSERT_TRUE(died.diedAtSeconds.has_value());
    EXPECT_DOUBLE_EQ(*died.diedAtSeconds, 47.0);
    EXPECT_EQ(StoryJson(died)["died_at"], 47.0);

    const RunStory alive = StoryOf(ReportOf({}));
    EXPECT_EQ(alive.death, "You do not die.");
    EXPECT_TRUE(StoryJson(alive)["died_at"].is_null());
}

// Shares of a bar of 100. Below a tenth it says "less than". Just short of a simple fraction it
// says "about" or "almost". Anything from the full bar up to a little over it is "a full bar".
// Well past the full bar it gives a multiple.
TEST(RunStory, ShareOfABarIsTheNearestSimpleFractionOrSaysAbout) {
    const struct Case {
        double part;
        const char* words;
    } cases[] = {
        {5, "less than a tenth of a full bar"},
        {10, "a tenth of a full bar"},
        {26, "a quarter of a full bar"},
        {30, "about a third of a full bar"},
        {50, "half of a full bar"},
        {67.75, "two thirds of a full bar"},
        {96, "almost a full bar"},
        {101, "a full bar"},
        {160, "1.6 times a full bar"},
    };
    // The third argument is the noun phrase the share is told against.
    for (const Case& c : cases) EXPECT_EQ(ShareOfBar(c.part, 100, "a full bar"), c.words) << c.part;
}

}  // namespace
}  // namespace thornbrake::app
