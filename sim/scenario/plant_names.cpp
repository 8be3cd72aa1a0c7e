/*
 * Maps between the plant names a scenario file uses and the model identifiers in the hazard
 * catalogue. BuildNames walks the catalogue once (cactus models, then cholla, then each bush
 * group) into one lazily built list that name lookup, reverse lookup and the suggestion list all
 * share. That list's order decides which name a model gets when it appears more than once. Group
 * names ("cactus", "bush", "bush-A") are matched by hand ahead of single names.
 */
#include "sim/scenario/plant_names.h"

#include <cstdio>
#include <span>

#include "hazards/model_catalogue.h"

namespace thornbrake::scenario {
namespace {

struct NamedModel {
    std::string name;
    std::uint32_t model;
};

// Names use 1-based positions: the third cactus model becomes "cactus-3", the second model of
// group C "bush-C-2".
std::vector<NamedModel> BuildNames() {
    std::vector<NamedModel> names;
    for (std::size_t i = 0; i < kCactusModels.size(); ++i) {
        names.push_back({"cactus-" + std::to_string(i + 1), kCactusModels[i]});
    }
    names.push_back({"cholla", kChollaModel});
    for (const BushGroup& group : kBushGroups) {
        for (std::size_t i = 0; i < group.models.size(); ++i) {
            names.push_back({std::string("bush-") + group.name + "-" + std::to_string(i + 1),
                             group.models[i]});
        }
    }
    return names;
}

const std::vector<NamedModel>& Names() {
    // Built on first use and then kept; C++ makes the initialisation of a function-local static
    // run once even with several threads.
    static const std::vector<NamedModel> names = BuildNames();
    return names;
}

std::vector<std::uint32_t> ToVector(std::span<const ModelHash> models) {
    // Copies the catalogue's hashes into the plain identifier vector that patches and callers use.
    return {models.begin(), models.end()};
}

std::string HexOf(std::uint32_t model) {
    char hex[16];
    // Eight upper-case hex digits with leading zeros, so 0x1F shows as 0x0000001F.
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(model));
    return hex;
}

}  // namespace

std::optional<std::uint32_t> ModelByName(std::string_view name) {
    // A linear, exact and case-sensitive match; the first entry with the name wins.
    for (const NamedModel& entry : Names()) {
        if (entry.name == name) return entry.model;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint32_t>> ModelsByGroupOrName(std::string_view name) {
    // Group names are tried before single names, so "cactus" yields every cactus model in
    // catalogue order.
    if (name == "cactus") return ToVector(kCactusModels);
    if (name == "bush") {
        std::vector<std::uint32_t> all;
        for (const BushGroup& group : kBushGroups) {
            all.insert(all.end(), group.models.begin(), group.models.end());
        }
        return all;
    }
    for (const BushGroup& group : kBushGroups) {
        // "bush-" plus a group's letter selects that group's whole list, repeats included.
        if (name == std::string("bush-") + group.name) return ToVector(group.models);
    }
    if (const auto model = ModelByName(name)) return std::vector<std::uint32_t>{*model};
    return std::nullopt;
}

std::string NameOfModel(std::uint32_t model) {
    for (const NamedModel& entry : Names()) {
        // The first entry in catalogue order wins, so a model listed twice keeps its earlier name.
        if (entry.model == model) return entry.name;
    }
    return HexOf(model);
}

PlantInfo InfoOfModel(std::uint32_t model) {
    for (const ModelHash cactus : kCactusModels) {
        if (cactus == model) return {PlantKind::Cactus, 0};
    }
    if (model == kChollaModel) return {PlantKind::Cholla, 0};
    for (const BushGroup& group : kBushGroups) {
        for (const ModelHash bush : group.models) {
            if (bush == model) return {PlantKind::Bush, group.name};
        }
    }
    // A model outside the catalogue gives kind Unknown and no group letter.
    return {};
}

std::string PlantNameHint() {
    std::string hint = "plants are cactus-1 to cactus-" + std::to_string(kCactusModels.size()) + ", cholla";
    for (const BushGroup& group : kBushGroups) {
        const std::string prefix = std::string("bush-") + group.name + "-";
        hint += ", " + prefix + "1 to " + prefix + std::to_string(group.models.size());
    }
    // The example identifier is cholla's, printed the same way NameOfModel prints an unknown
    // model.
    return hint + ", or a model identifier such as " + HexOf(kChollaModel);
}

const std::vector<std::string>& AllPlantNames() {
    // Group names come first, then every single name; the group letters here are fixed, not read
    // from kBushGroups.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names = {"cactus", "bush", "bush-A", "bush-B",
                                          "bush-C", "bush-D", "bush-E"};
        for (const NamedModel& entry : Names()) names.push_back(entry.name);
        return names;
    }();
    return all;
}

}  // namespace thornbrake::scenario
