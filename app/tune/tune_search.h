// The search for the value of one whole-number setting that brings a
// statistic nearest a target, or the largest value up to which every value
// keeps it within a limit. A state machine: it proposes values, each to be run over the same
// seeds, takes back what they measured, and proposes more until it has the
// answer. It never runs anything itself: the command line runs the values
// over its worker processes, the page over its web workers.
//
// How it goes:
//  1. A spread of values over the range, all at once: the default, then
//     steps of 1, 2, 4, 8, ... from it either way, and both ends. A range of
//     at most kEveryValue values is run whole instead.
//  2. The stretches between two neighbours of that spread where the target
//     lies (a bracket each) are halved, one new value a round per bracket,
//     while the statistic keeps rising (or falling) over what was measured
//     inside the bracket. Once it does not, the bracket is scanned: every
//     value in it is run, since halving could miss.
//  3. For a limit, every value below the answer not yet run is run, since
//     the answer says they all keep within it; one that does not moves the
//     answer below it.
//  4. The neighbours of the answer are run, so that it can be shown beside
//     them; a neighbour that turns out better becomes the answer.
// "Nearest" is by the statistic; a tie goes to the value nearer the
// setting's default, then to the lower one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace thornbrake::app {

enum class TuneKind : std::uint8_t {
    Closest,         // the value whose statistic is nearest the target
    // The largest value up to which every value of the range keeps the
    // statistic at most (at least) the target: the end of the stretch within
    // the limit that starts at the low end.
    LargestAtMost,
    LargestAtLeast,
};

// Whether `statistic` keeps within `limit` for a limit kind (never for
// Closest).
bool MeetsLimit(TuneKind kind, double statistic, double limit);

struct SearchTerms {
    std::int32_t low = 0;  // the values searched, both ends included
    std::int32_t high = 0;
    std::int32_t defaultValue = 0;  // ties go to the value nearer it
    TuneKind kind = TuneKind::Closest;
    double target = 0.0;
};

// One value of the setting and what it gave.
struct Measured {
    std::int32_t value = 0;
    double statistic = 0.0;
    double bandLow = 0.0;   // the runs' p5, or the low end of an amount's range
    double bandHigh = 0.0;  // p95, or the high end
};

enum class TuneMethod : std::uint8_t {
    Spread,     // among the first spread of values, with nothing between to look at
    Bisection,  // a bracket halved while the statistic rose or fell steadily
    Scan,       // every value of a stretch run (a small range, or a bracket that is not steady)
    Rules,      // worked out from the plugin's rules at every value; nothing run
};

struct TuneAnswer {
    Measured at;
    std::optional<Measured> below;  // at value - 1, if in the range
    std::optional<Measured> above;  // at value + 1
    // False when no value of the range meets the target: `at` is then the
    // nearest the setting gets (by the statistic; for a limit, to the limit).
    bool reached = true;
    // Another value was as near the target; `at` won as nearer the default.
    std::optional<Measured> tiedWith;
    TuneMethod method = TuneMethod::Spread;
    std::int32_t stretchFrom = 0;  // the stretch bisected or scanned (Bisection, Scan)
    std::int32_t stretchTo = 0;
    int halvings = 0;              // Bisection: values run inside the bracket
    int spreadValues = 0;          // values in the first spread (0: the range was run whole)
    // Whether the statistic rose (or fell) steadily over every value measured;
    // if not, values far from those measured may also come near.
    bool steady = true;
    std::vector<Measured> measured;  // every value, lowest first
};

// The answer among `measured` (each value once, any order): what the search
// ends with, and what an answer from the rules (every value known) is.
// Method and stretch are left for the caller to say.
TuneAnswer AnswerAmong(const SearchTerms& terms, std::span<const Measured> measured);

class TuneSearch {
public:
    // Ranges of at most this many values are run whole in the first round.
    static constexpr std::int32_t kEveryValue = 16;

    explicit TuneSearch(const SearchTerms& terms);

    bool Done() const { return proposal_.empty(); }
    // The values to run next, lowest first; each over the same seeds as every
    // other round. Empty when done.
    const std::vector<std::int32_t>& Proposal() const { return proposal_; }
    // What the proposed values gave, in the proposal's order. Throws
    // std::logic_error for anything else.
    void Take(std::span<const Measured> measured);
    // When done.
    TuneAnswer Answer() const;
    // Values measured so far (each is a run per seed).
    std::size_t ValuesMeasured() const { return measured_.size(); }

private:
    struct Bracket {
        std::int32_t from = 0;  // the stretch between two neighbours of the spread
        std::int32_t to = 0;
        std::int32_t low = 0;   // the predicate is false here ...
        std::int32_t high = 0;  // ... and true here
        double sign = 1.0;      // +1: the statistic rises from `from` to `to`
        double threshold = 0.0; // the predicate: sign * statistic > threshold (or >=)
        bool orEqual = false;
        bool scanning = false;
        bool closed = false;
        int halvings = 0;
    };

    bool Predicate(const Bracket& b, double statistic) const;
    bool SteadyOver(const Bracket& b) const;
    void OpenBrackets();
    void AddBracket(std::int32_t from, std::int32_t to, double target, bool nearLow);
    std::vector<std::int32_t> AdvanceBrackets();
    // For a limit, the values below the answer not yet run: the answer
    // promises that every one of them keeps within the limit too.
    std::vector<std::int32_t> GapsBelowTheAnswer() const;
    std::vector<std::int32_t> MissingNeighbours() const;
    const Bracket* BracketHolding(std::int32_t value) const;

    SearchTerms terms_;
    std::map<std::int32_t, Measured> measured_;
    std::vector<Bracket> brackets_;
    std::vector<std::int32_t> proposal_;
    int spreadValues_ = 0;
    int neighbourRounds_ = 0;
    bool bracketsOpened_ = false;
};

// The first spread for `terms`: the default (moved into the range), steps of
// 1, 2, 4, ... from it either way, and both ends; lowest first.
std::vector<std::int32_t> SpreadValues(const SearchTerms& terms);

}  // namespace thornbrake::app
