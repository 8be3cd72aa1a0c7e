/*
 * Builds the JSON answers the page's functions leave in gAnswer, and reads seeds and scenarios as
 * the command line does.
 */
#include "api_answer.h"

#include "app/input_error.h"
#include "app/seed_batch.h"
#include "report/json_text.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::web {

// Answer and Failure both overwrite this, so a returned pointer lasts only until the next answer.
std::string gAnswer;

const char* Answer(nlohmann::json body) {
    body["ok"] = true;
    gAnswer = report::JsonText(body);
    return gAnswer.c_str();
}

const char* Failure(nlohmann::json error) {
    gAnswer = report::JsonText(nlohmann::json{{"ok", false}, {"error", std::move(error)}});
    return gAnswer.c_str();
}

std::uint64_t ParseSeed(std::string_view text) {
    if (const auto seed = app::ParseSeed(text)) return *seed;
    // The error text names the range the command line accepts.
    throw app::InputError("seed: " + std::string(scenario::kSeedRange));
}

std::string SeedText(std::uint64_t seed) { return std::to_string(seed); }

scenario::Scenario ReadScenario(const char* path) {
    return app::ReadScenarioFile(path, {.settingsFileMustExist = false});
}

}  // namespace thornbrake::web
