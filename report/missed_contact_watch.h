// Watches the world frame by frame for plants passed within a probe's reach
// that the plugin never saw in a band (missed_contact.h).
//
// The reach is the probe the plugin asks for that plant, with the world's own
// distance rule: on foot, around the character with the plant's radius for
// the character (a bush's group radius); when ridden, around the horse with
// the horse's radius, and no bush. A bush is in reach only while the bush
// scan's gate is open (control on, not in a mission unless bushes act in
// missions), and a cactus not while a veto of its model covers the character.
//
// A frame in reach is seen when it starts a pass (the plugin probes the
// world as it is then) at a speed in the plant's band; what the plugin then
// does is its rules' business. A pass-by (the frames in reach in a row) with
// no seen frame is missed: at a speed in no band when one of its frames was
// probed, else during the wait that held the plugin.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "report/missed_contact.h"
#include "report/run_report.h"
#include "settings/settings.h"
#include "sim/world_state.h"

namespace thornbrake::report {

class MissedContactWatch {
public:
    // Reads ToggleBushInMission from `settings`.
    explicit MissedContactWatch(const Settings& settings);

    // Every frame, after the world moved and before the plugin runs.
    // `waiting`: the wait that holds the plugin this frame (or the pass it
    // finishes after one, on its old snapshot); nullopt when the plugin
    // starts a new pass, and so probes the world as it is.
    void Observe(const sim::WorldState& world, std::int64_t nowUs, std::optional<WaitReason> waiting);
    // Ends the pass-bys still in reach.
    void Finish();

    // In order of their first frame, once finished.
    const std::vector<MissedContact>& missed() const { return missed_; }

private:
    struct Entry {
        sim::Vec3 at;
        std::uint32_t model = 0;
        scenario::PlantKind kind = scenario::PlantKind::Unknown;
        float bushRadius = 0.0f;
        bool vetoed = false;
    };
    struct PassBy {
        bool open = false;
        Who who = Who::Character;
        std::int64_t startMs = 0;
        std::int64_t lastFrame = 0;
        bool seen = false;
        std::optional<MissedContact> outOfBand;  // the first probed frame out of band
        std::optional<MissedContact> waiting;    // the first frame in a wait
        std::int64_t endMs = 0;
    };

    void RebuildIfStale(const sim::WorldState& world);
    bool VetoCovers(std::uint32_t model, const sim::Vec3& character) const;
    double Margin() const;
    std::vector<Entry>::const_iterator FirstFrom(float x) const;
    void Close(PassBy& passBy);

    bool bushesInMissions_ = false;
    std::vector<Entry> entries_;   // the plants by x
    std::vector<PassBy> passBys_;  // one per entry
    std::vector<std::size_t> open_;
    float window_ = 0.0f;          // the widest reach, veto included
    std::size_t builtCount_ = 0;
    std::uint64_t builtRevision_ = 0;
    bool built_ = false;
    std::int64_t frame_ = 0;
    std::vector<MissedContact> missed_;
};

}  // namespace thornbrake::report
