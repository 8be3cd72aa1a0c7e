// What a run did to the player, told in a few sentences in the game's units:
// "Over this 90-second walk and ride you lose 271 health, two thirds of a
// full bar (400). You trip once. You do not die." Made from the report
// alone, so every front end tells the same story.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/run_report.h"

namespace thornbrake::app {

struct RunStory {
    std::vector<std::string> sentences;  // in the order they are told
    std::string death;                   // "You die at 47 s." or "You do not die."; one of the sentences
    std::optional<double> diedAtSeconds;
};

RunStory StoryOf(const report::RunReport& report);

// `part` of `whole` in words, `bar` naming the whole: "two thirds of a full
// bar", "about a quarter of its full bar", "1.2 times a full bar"; "about"
// when the nearest simple fraction is not close.
std::string ShareOfBar(double part, double whole, std::string_view bar);

// {"sentences": [...], "death": "...", "died_at": seconds or null}
nlohmann::json StoryJson(const RunStory& story);

}  // namespace thornbrake::app
