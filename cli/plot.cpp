/*
 * Builds the gnuplot script that draws one run, or two compared runs, as three stacked panels
 * sharing a time axis. The character panel is on top, a panel of reaction lanes is in the middle,
 * and the horse panel is at the bottom. Each run's samples and reactions are first written as
 * inline data blocks named $runN and $eventsN. Each panel then sets its margins, ranges, shading
 * and death marks, plots, and unsets its objects, arrows and labels so they do not carry into the
 * next panel. Mission and riding shading and the y ranges come from the first run, and the x range
 * is the longest run's length.
 */
#include "cli/plot.h"

#include <algorithm>

#include <fmt/format.h>

#include "cli/gnuplot.h"
#include "hazards/bands.h"

namespace thornbrake::cli {
namespace {

using report::ReactionKind;
using report::RunReport;
using report::Sample;
using WorldKind = scenario::WorldEvent::Kind;

double SecondsOf(const Sample& s) { return static_cast<double>(s.timeUs) / 1.0e6; }

// The event lanes of the middle panel, top to bottom.
struct Lane {
    // The lane's y-axis label.
    const char* title;
    // Written into the data block as an integer and read by lc rgb variable.
    std::uint32_t colour;
    // Picks the reaction kinds drawn in this lane. A kind that several lanes accept is drawn once
    // in each of them.
    bool (*matches)(ReactionKind);
};

const Lane kLanes[] = {
    {"cactus hit", 0xc0392b, [](ReactionKind k) { return k == ReactionKind::CactusHit; }},
    {"softened cactus / mission cry", 0xe59866,
     [](ReactionKind k) { return k == ReactionKind::CactusSoftHit || k == ReactionKind::CactusMissionCry; }},
    {"cholla contact", 0x7d3c98,
     [](ReactionKind k) { return k == ReactionKind::ChollaHit || k == ReactionKind::ChollaWeakHit; }},
    {"cholla lingering tick", 0xaf7ac5,
     [](ReactionKind k) { return k == ReactionKind::ChollaTick || k == ReactionKind::ChollaTickCry; }},
    {"trip (bar: cool-down)", 0x1f618d, [](ReactionKind k) { return k == ReactionKind::Trip; }},
    {"trip roll failed", 0x85c1e9, [](ReactionKind k) { return k == ReactionKind::TripRollFailed; }},
    {"horse in a cactus", 0xa04000,
     [](ReactionKind k) {
         return k == ReactionKind::HorseCactusHit || k == ReactionKind::HorseCactusSoftHit ||
                k == ReactionKind::HorseAgitated;
     }},
    {"horse in a cholla", 0x6c3483, [](ReactionKind k) { return k == ReactionKind::HorseChollaHit; }},
};
// Lane i is drawn at y = kLaneCount - i, so with 8 lanes the first is at 8 (top) and the last at
// 1.
constexpr int kLaneCount = static_cast<int>(std::size(kLanes));

// Spans of time where something holds: a mission, riding.
std::vector<std::pair<double, double>> Spans(const RunReport& run, WorldKind on, WorldKind off) {
    // Pairs each on event with the next off event; an extra on while open, or an off with none
    // open, is ignored.
    std::vector<std::pair<double, double>> spans;
    double start = -1.0;
    for (const scenario::WorldEvent& e : run.worldEvents) {
        // Truncates microseconds to whole milliseconds before converting: 9,712,345 µs becomes
        // 9712 ms, then 9.712 s.
        const double t = static_cast<double>(e.timeUs / 1000) / 1000.0;
        if (e.kind == on && start < 0.0) start = t;
        if (e.kind == off && start >= 0.0) {
            spans.emplace_back(start, t);
            start = -1.0;
        }
    }
    // A span still open at the end is closed at the scenario's length.
    if (start >= 0.0) spans.emplace_back(start, run.scenario.seconds);
    return spans;
}

// Like Spans, but reads the mounted flag of each sample instead of world events.
std::vector<std::pair<double, double>> RidingSpans(const RunReport& run) {
    std::vector<std::pair<double, double>> spans;
    double start = -1.0;
    for (const Sample& s : run.curves) {
        if (s.mounted && start < 0.0) start = SecondsOf(s);
        if (!s.mounted && start >= 0.0) {
            spans.emplace_back(start, SecondsOf(s));
            start = -1.0;
        }
    }
    if (start >= 0.0) spans.emplace_back(start, run.scenario.seconds);
    return spans;
}

void AppendSamples(std::string& out, const std::string& name, const RunReport& run) {
    // Columns: 1 time in seconds, 2 health, 3 stamina, 4 dead-eye, 5 horse health, 6 horse
    // stamina, matching the using clauses in PlotScript.
    out += "$" + name + " << EOD\n";
    for (const Sample& s : run.curves) {
        out += fmt::format("{:.3f} {} {:.2f} {:.2f} {} {:.2f}\n", SecondsOf(s), s.character.health,
                           s.character.stamina, s.character.deadEye, s.horse.health, s.horse.stamina);
    }
    out += "EOD\n";
}

// Every reaction as "start end lane colour"; its bar is the time it held
// the plugin's effects.
void AppendReactions(std::string& out, const std::string& name, const RunReport& run, double offset) {
    out += "$" + name + " << EOD\n";
    bool any = false;
    for (const report::Reaction& e : run.reactions) {
        for (int lane = 0; lane < kLaneCount; ++lane) {
            if (!kLanes[lane].matches(e.kind)) continue;
            // Columns: 1 start, 2 end (both in seconds), 3 lane height plus offset, 4 colour. When
            // comparing, A sits 0.18 above the lane and B 0.18 below.
            out += fmt::format("{:.3f} {:.3f} {:.2f} {}\n", static_cast<double>(e.startMs) / 1000.0,
                               static_cast<double>(e.endMs) / 1000.0, kLaneCount - lane + offset,
                               kLanes[lane].colour);
            any = true;
        }
    }
    // The placeholder sits at y = -100, below every lane panel's y range, so nothing shows.
    if (!any) out += "-1 -1 -100 0\n";  // gnuplot refuses an empty data block
    out += "EOD\n";
}

// Each span becomes a full-height rectangle drawn behind the curves; rectangles stay until an
// unset object.
void AppendSpans(std::string& out, const std::vector<std::pair<double, double>>& spans, const char* colour) {
    for (const auto& [from, to] : spans) {
        out += fmt::format(
            "set object rect from {:.3f}, graph 0 to {:.3f}, graph 1 fillcolor rgb '{}' fillstyle solid 1.0 "
            "noborder behind\n",
            from, to, colour);
    }
}

// A dashed line across the current panel where the character (or the horse)
// died, named beside it: "died at 9.7 s", "B: horse died at 30.0 s". Cleared
// with "unset arrow" and "unset label" after the panel's plot.
std::string DeathMarks(std::span<const PlotRun> runs, WorldKind died, std::string_view who, double seconds) {
    std::string s;
    // Each mark takes the next arrow and label number. Each label is 0.08 of the panel lower than
    // the one before (0.93, 0.85, ...), so several deaths do not overprint.
    int tag = 20;  // clear of the panels' own labels
    for (const PlotRun& r : runs) {
        for (const scenario::WorldEvent& e : r.run->worldEvents) {
            if (e.kind != died) continue;
            const double t = static_cast<double>(e.timeUs / 1000) / 1000.0;
            const std::string name = fmt::format("{}{} at {:.1f} s", r.label.empty() ? "" : r.label + ": ", who, t);
            // The name stands on the side of the line with room for it.
            const bool left = t > seconds * 0.2;
            s += fmt::format("set arrow {0} from {1:.3f}, graph 0 to {1:.3f}, graph 1 nohead lw 1.5 dt 2 "
                             "lc rgb '#17202a' front\n",
                             tag, t);
            s += fmt::format("set label {} {} at {:.3f}, graph {:.2f} {} offset {}, 0 font ',10' tc rgb '#17202a' "
                             "front\n",
                             tag, text::Escape(name, text::EscapeFor::GnuplotString), t,
                             0.93 - 0.08 * (tag - 20), left ? "right" : "left", left ? "-0.6" : "0.6");
            ++tag;
        }
    }
    return s;
}

// Places a panel on the page; all panels share the left and right edges.
std::string Panel(double bottom, double top) {
    // Margins are fractions of the whole page, so the three panels line up: 0.62–0.90, 0.36–0.595
    // and 0.07–0.335.
    return fmt::format("set lmargin at screen 0.16\nset rmargin at screen 0.80\n"
                       "set bmargin at screen {:.3f}\nset tmargin at screen {:.3f}\n",
                       bottom, top);
}

}  // namespace

std::string PlotScript(const std::filesystem::path& output, std::string_view title, std::span<const PlotRun> runs) {
    // runs must hold at least one run; front() on an empty span is undefined.
    const RunReport& first = *runs.front().run;
    double seconds = 0.0;
    for (const PlotRun& r : runs) seconds = std::max(seconds, r.run->scenario.seconds);
    const bool compare = runs.size() > 1;
    // Run 0 is drawn solid and run 1 dashed, which the two-run title names.
    const char* dashes[] = {"dt 1", "dt 2"};
    const auto missions = Spans(first, WorldKind::MissionStarted, WorldKind::MissionEnded);
    const auto riding = RidingSpans(first);
    auto suffix = [&](std::size_t i) { return runs[i].label.empty() ? std::string() : " (" + runs[i].label + ")"; };

    // The data blocks come before set multiplot, so every panel can plot them.
    std::string s = GnuplotTerminal(output, 1500, 1000);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        AppendSamples(s, fmt::format("run{}", i), *runs[i].run);
        AppendReactions(s, fmt::format("events{}", i), *runs[i].run, compare ? (i == 0 ? 0.18 : -0.18) : 0.0);
    }
    s += "set multiplot title " + PlotTitle(title, 1500, 15) + " font ',15'\n";
    s += "set grid xtics ytics lc rgb '#e0e0e0'\n";
    s += fmt::format("set xrange [0:{:.3f}]\n", seconds);
    s += "set ytics nomirror\nset key at screen 0.855, screen 0.90 left top Left reverse samplen 2.5 spacing 1.15\n";

    // The character.
    s += Panel(0.62, 0.90);
    s += "set format x ''\nunset xlabel\nset y2tics\n";
    // Leaves 5% headroom. The right axis serves stamina and dead-eye together, so it spans the
    // larger of their maxima.
    s += fmt::format("set yrange [0:{:.1f}]\nset y2range [0:{:.1f}]\n", first.characterMax.health * 1.05,
                     std::max(first.characterMax.stamina, first.characterMax.deadEye) * 1.05);
    s += "set ylabel 'character health'\nset y2label 'stamina, dead-eye'\n";
    AppendSpans(s, missions, "#fcf3cf");
    s += DeathMarks(runs, WorldKind::Died, "died", seconds);
    // Each term ends with a comma, and the final NaN notitle closes the list.
    s += "plot ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        s += fmt::format(
            "$run{0} using 1:2 with lines lw 2.8 {1} lc rgb '#c0392b' title 'health{2}', "
            "$run{0} using 1:3 axes x1y2 with lines lw 1.8 {1} lc rgb '#27ae60' title 'stamina{2}', "
            "$run{0} using 1:4 axes x1y2 with lines lw 1.8 {1} lc rgb '#d4ac0d' title 'dead-eye{2}', ",
            i, dashes[i % 2], suffix(i));
    }
    // Below these the plugin withholds health damage unless set lethal.
    if (!first.settings.values.CactusLethal) {
        // {0} is the constant itself, so gnuplot draws a horizontal line at that health.
        s += fmt::format("{0} with lines dt 3 lw 1.2 lc rgb '#7f8c8d' title '≤ {0}: no damage', ",
                         kWeakCharacterHealth);
    }
    // The key names only what this run shows; riding is shaded, and named,
    // in the panels below.
    if (!missions.empty()) s += "NaN with boxes fillstyle solid lc rgb '#fcf3cf' title 'mission', ";
    s += "NaN notitle\n";
    s += "unset object\nunset arrow\nunset label\n";

    // What the plugin did, one lane per kind; a bar is how long it held.
    s += Panel(0.36, 0.595);
    // The key and right axis belong to the curve panels; the lane panel labels its rows by ytics
    // instead.
    s += "unset y2tics\nunset y2label\nunset ylabel\nunset key\n";
    // Half a unit of room above the top lane and below the bottom one.
    s += fmt::format("set yrange [0.4:{:.1f}]\n", kLaneCount + 0.6);
    s += "set ytics (";
    for (int lane = 0; lane < kLaneCount; ++lane) {
        // Each tic is a lane title placed at its lane's height, so the first lane is at the top.
        s += fmt::format("{}{} {}", lane == 0 ? "" : ", ", text::Escape(kLanes[lane].title, text::EscapeFor::GnuplotString), kLaneCount - lane);
    }
    s += ") font ',10'\n";
    // No horizontal grid lines across the lane bars; set grid ytics restores them after the plot.
    s += "set grid noytics\n";
    if (compare) s += "set label 1 'in each lane: upper row A, lower row B' at graph 1.0, graph 1.04 right font ',10'\n";
    AppendSpans(s, missions, "#fcf3cf");
    AppendSpans(s, riding, "#f6ddcc");
    s += "plot ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Each reaction is a flat vector from (start, lane) with dx = end - start and dy 0, drawn
        // as a thick bar. A point marks its start, with a different point type for run B, and both
        // use column 4 as the colour.
        s += fmt::format(
            "$events{0} using 1:3:($2-$1):(0):4 with vectors nohead lw 6 lc rgb variable, "
            "$events{0} using 1:3:4 with points pt {1} ps 1.1 lc rgb variable, ",
            i, i == 0 ? 7 : 6);
    }
    s += "NaN notitle\n";
    // Only label 1 is removed; lane ytics are replaced by set ytics autofreq in the horse panel.
    s += "unset object\nunset label 1\nset grid ytics\n";

    // The horse.
    s += Panel(0.07, 0.335);
    // Only the bottom panel shows the time tics and label; the upper panels blanked them with set
    // format x ''.
    s += "set format x '%g'\nset xlabel 'time (s)'\nset ytics autofreq nomirror font ',11'\nset y2tics\n";
    // The horse panel's key sits beside the horse panel instead of at the top of the page.
    s += "set key at screen 0.855, screen 0.335 left top Left reverse samplen 2.5 spacing 1.15\n";
    s += fmt::format("set yrange [0:{:.1f}]\nset y2range [0:{:.1f}]\n", first.horseMax.health * 1.05,
                     first.horseMax.stamina * 1.05);
    s += "set ylabel 'horse health'\nset y2label 'horse stamina'\n";
    AppendSpans(s, missions, "#fcf3cf");
    AppendSpans(s, riding, "#f6ddcc");
    s += DeathMarks(runs, WorldKind::HorseDied, "horse died", seconds);
    s += "plot ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        s += fmt::format(
            "$run{0} using 1:5 with lines lw 2.8 {1} lc rgb '#a04000' title 'horse health{2}', "
            "$run{0} using 1:6 axes x1y2 with lines lw 1.8 {1} lc rgb '#1e8449' title 'horse stamina{2}', ",
            i, dashes[i % 2], suffix(i));
    }
    // Threshold line for the horse, drawn only when the horse setting is not lethal.
    if (!first.settings.values.CactusHorseLethal) {
        s += fmt::format("{0} with lines dt 3 lw 1.2 lc rgb '#7f8c8d' title '≤ {0}: no damage', ",
                         kWeakHorseHealth);
    }
    if (!riding.empty()) s += "NaN with boxes fillstyle solid lc rgb '#f6ddcc' title 'riding', ";
    s += "NaN notitle\n";
    s += "unset multiplot\n";
    return s;
}

void WritePlot(AtomicFile& file, std::string_view title, std::span<const PlotRun> runs) {
    // The target path goes to GnuplotTerminal, which picks the format from the extension, while
    // the output goes into the partial file.
    RunGnuplot(PlotScript(file.Target(), title, runs), file);
}

}  // namespace thornbrake::cli
