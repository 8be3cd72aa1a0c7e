// Turns the stream of host calls of a run into reactions. It listens to the
// trace as a sink and knows nothing of the plugin's insides: what the calls
// say, the settings as read from the text, and the world's vitals and plants
// read right after each call (every runner has a world). So it works for the
// plugin linked in and for the real library behind a host alike.
//
// A reaction is the run of effect calls (cries, damage, drains, moods, trips,
// waits) between two queries of the plugin: every stage asks its questions
// (probes, on-mount, mission, dead, control) before it acts. The probe that
// answered last tells which plant it was.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "report/missed_contact.h"
#include "report/run_report.h"
#include "settings/settings.h"
#include "sim/trace_sink.h"
#include "sim/world_state.h"
#include "report/timeline_event.h"

namespace thornbrake::report {

class EventCollector final : public sim::TraceSink {
public:
    // `world` must outlive the collector; `settings` are those the plugin read.
    EventCollector(const sim::WorldState& world, const Settings& settings);

    void Write(const sim::CallRecord& record) override;
    // Takes in what the world changed on its own between frames.
    void Resync();
    // Closes a reaction still open at the end of the run, and marks the last
    // tick of a lingering effect the run's end cut short.
    void Finish();

    const std::vector<Reaction>& reactions() const { return reactions_; }
    // The ten damage rolls drawn when the effect loop started, as drawn.
    const std::vector<std::int32_t>& rolls() const { return rolls_; }
    std::int64_t passes() const { return passes_; }
    // The reaction whose wait holds the plugin from its last wait until the
    // wait that ends its pass: meanwhile it probes nothing where the world
    // is now. nullopt once a pass has ended, so the next frame starts one.
    std::optional<WaitReason> waitingFor() const { return waitingFor_; }

private:
    struct Probe {
        std::uint32_t model = 0;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        std::int64_t seq = -1;
    };
    struct Pending {
        bool open = false;
        bool byWait = false;       // opened by a wait alone: a bush trip evaluation
        bool changedVitals = false;
        std::int64_t startMs = 0;
        std::int64_t endMs = 0;
        bool onHorse = false;
        bool core = false;
        bool trip = false;
        bool damageOnCharacter = false;
        bool damageOnHorse = false;
        std::int32_t hurtFlag = -1;
        int cries = 0;
        std::int64_t heldMs = 0;
        std::int64_t coolDownMs = 0;
        std::int64_t asked = 0;
        AppliedChange character;
        AppliedChange horse;
        BothVitals before;
        BothVitals after;
    };

    // Out of line, like everything a reaction does: most calls are questions
    // that find no reaction open, and Write stays small for them.
    [[gnu::noinline]] void Open(std::int64_t tMs, bool byWait);
    void Close() {
        if (pending_.open) CloseReaction();
    }
    [[gnu::noinline]] void CloseReaction();
    [[gnu::noinline]] void TakeEffect(bool changesVitals);
    [[gnu::noinline]] void TakeWait(const sim::CallRecord& record);
    [[gnu::noinline]] void TakeRoll(const sim::CallRecord& record);
    BothVitals Read() const;
    void Locate(Reaction& reaction, const Probe& probe) const;
    ReactionKind KindOf(const Pending& pending) const;

    const sim::WorldState& world_;
    // The settings that decide which form a reaction took.
    bool lethal_ = false;
    bool chollaEffect_ = false;
    std::int32_t chollaDuration_ = 0;
    std::int32_t tripChance_ = 0;
    bool lingering_ = false;  // the lingering effect runs, as the calls show

    std::vector<Reaction> reactions_;
    std::vector<std::int32_t> rolls_;
    std::int64_t passes_ = 0;
    std::int64_t seq_ = 0;

    // Who is who, from the plugin's own lookups.
    std::int32_t character_ = 0;
    std::int32_t mount_ = 0;

    // The current pass's snapshot, as the plugin sampled it.
    float characterSpeed_ = 0.0f;
    float mountSpeed_ = 0.0f;
    float characterStamina_ = 0.0f;
    sim::Vec3 characterAt_;
    sim::Vec3 mountAt_;
    std::int32_t snapshotHealth_ = 0;
    std::int32_t tripRoll_ = 0;

    Probe footProbe_;   // last positive probe around the character
    Probe mountProbe_;  // last positive probe around the horse
    std::int64_t lingerSeq_ = -1;
    // Lingering ticks since the contact that armed them, counted as the
    // plugin counts them: an arming contact sets 0, every tick adds one.
    std::int32_t ticks_ = 0;
    BothVitals last_;
    Pending pending_;
    std::optional<WaitReason> waitingFor_;
};

}  // namespace thornbrake::report
