#include "app/tune/tune_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace thornbrake::app {
namespace {

// Rounds spent on the answer's neighbours. One is enough unless a neighbour
// ties or beats the answer and moves it; a long plateau of ties would
// otherwise be walked one value a round.
constexpr int kMostNeighbourRounds = 4;

double Distance(const Measured& m, double target) { return std::fabs(m.statistic - target); }

std::int64_t FromDefault(const Measured& m, std::int32_t defaultValue) {
    return std::llabs(static_cast<std::int64_t>(m.value) - defaultValue);
}

// Nearer the target; on a tie nearer the default; then the lower value.
bool Nearer(const Measured& a, const Measured& b, double target, std::int32_t defaultValue) {
    if (Distance(a, target) != Distance(b, target)) return Distance(a, target) < Distance(b, target);
    if (FromDefault(a, defaultValue) != FromDefault(b, defaultValue)) {
        return FromDefault(a, defaultValue) < FromDefault(b, defaultValue);
    }
    return a.value < b.value;
}

// For a limit: the largest of `sorted` (lowest first) up to which every
// value keeps within it, the lowest included; null when the lowest does not.
// A value above a failing one is no answer even if it keeps within again:
// a player who sets less than the answer expects to be at least as safe.
const Measured* EndOfStretchWithin(TuneKind kind, std::span<const Measured> sorted, double limit) {
    const Measured* last = nullptr;
    for (const Measured& m : sorted) {
        if (!MeetsLimit(kind, m.statistic, limit)) break;
        last = &m;
    }
    return last;
}

// Rising throughout, or falling throughout (equal neighbours allowed).
bool Steady(std::span<const Measured> sorted) {
    bool rises = true;
    bool falls = true;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        rises = rises && sorted[i].statistic >= sorted[i - 1].statistic;
        falls = falls && sorted[i].statistic <= sorted[i - 1].statistic;
    }
    return rises || falls;
}

}  // namespace

bool MeetsLimit(TuneKind kind, double statistic, double limit) {
    switch (kind) {
        case TuneKind::LargestAtMost: return statistic <= limit;
        case TuneKind::LargestAtLeast: return statistic >= limit;
        case TuneKind::Closest: break;
    }
    return false;
}

TuneAnswer AnswerAmong(const SearchTerms& terms, std::span<const Measured> measured) {
    if (measured.empty()) throw std::logic_error("an answer needs a value measured");
    TuneAnswer answer;
    answer.measured.assign(measured.begin(), measured.end());
    std::sort(answer.measured.begin(), answer.measured.end(),
              [](const Measured& a, const Measured& b) { return a.value < b.value; });
    const std::vector<Measured>& all = answer.measured;
    const double target = terms.target;
    auto nearest = [&](const Measured* skip) {
        const Measured* best = nullptr;
        for (const Measured& m : all) {
            if (&m != skip && (best == nullptr || Nearer(m, *best, target, terms.defaultValue))) best = &m;
        }
        return best;
    };

    const Measured* chosen = nullptr;
    if (terms.kind != TuneKind::Closest) chosen = EndOfStretchWithin(terms.kind, all, target);
    if (chosen == nullptr) {
        // The nearest; for a limit no value meets, the nearest to it.
        chosen = nearest(nullptr);
        const auto [least, most] = std::minmax_element(
            all.begin(), all.end(), [](const Measured& a, const Measured& b) { return a.statistic < b.statistic; });
        answer.reached = terms.kind == TuneKind::Closest && least->statistic <= target && target <= most->statistic;
        const Measured* second = nearest(chosen);
        if (second != nullptr && Distance(*second, target) == Distance(*chosen, target)) answer.tiedWith = *second;
    }
    answer.at = *chosen;
    for (const Measured& m : all) {
        if (static_cast<std::int64_t>(m.value) + 1 == chosen->value) answer.below = m;
        if (static_cast<std::int64_t>(m.value) - 1 == chosen->value) answer.above = m;
    }
    answer.steady = Steady(all);
    return answer;
}

std::vector<std::int32_t> SpreadValues(const SearchTerms& terms) {
    const std::int64_t low = terms.low;
    const std::int64_t high = terms.high;
    const std::int64_t anchor = std::clamp<std::int64_t>(terms.defaultValue, low, high);
    std::vector<std::int32_t> values = {static_cast<std::int32_t>(low), static_cast<std::int32_t>(high),
                                        static_cast<std::int32_t>(anchor)};
    for (std::int64_t step = 1; anchor + step <= high || anchor - step >= low; step *= 2) {
        if (anchor + step <= high) values.push_back(static_cast<std::int32_t>(anchor + step));
        if (anchor - step >= low) values.push_back(static_cast<std::int32_t>(anchor - step));
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

TuneSearch::TuneSearch(const SearchTerms& terms) : terms_(terms) {
    if (terms.low > terms.high) throw std::logic_error("a search range runs from low to high");
    if (static_cast<std::int64_t>(terms.high) - terms.low + 1 <= kEveryValue) {
        for (std::int64_t v = terms.low; v <= terms.high; ++v) proposal_.push_back(static_cast<std::int32_t>(v));
    } else {
        proposal_ = SpreadValues(terms);
        spreadValues_ = static_cast<int>(proposal_.size());
    }
}

void TuneSearch::Take(std::span<const Measured> measured) {
    if (measured.size() != proposal_.size()) throw std::logic_error("a search takes one measure per value proposed");
    for (std::size_t i = 0; i < measured.size(); ++i) {
        if (measured[i].value != proposal_[i]) throw std::logic_error("a search takes the values it proposed");
        measured_[measured[i].value] = measured[i];
    }
    if (!bracketsOpened_) {
        if (spreadValues_ > 0) OpenBrackets();
        bracketsOpened_ = true;
    }
    std::vector<std::int32_t> next = AdvanceBrackets();
    if (next.empty()) next = GapsBelowTheAnswer();
    if (next.empty()) {
        neighbourRounds_ += 1;
        if (neighbourRounds_ <= kMostNeighbourRounds) next = MissingNeighbours();
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    proposal_ = std::move(next);
}

bool TuneSearch::Predicate(const Bracket& b, double statistic) const {
    const double u = b.sign * statistic;
    return b.orEqual ? u >= b.threshold : u > b.threshold;
}

bool TuneSearch::SteadyOver(const Bracket& b) const {
    double last = 0.0;
    bool first = true;
    for (auto it = measured_.lower_bound(b.from); it != measured_.end() && it->first <= b.to; ++it) {
        const double u = b.sign * it->second.statistic;
        if (!first && u < last) return false;
        last = u;
        first = false;
    }
    return true;
}

void TuneSearch::AddBracket(std::int32_t from, std::int32_t to, double target, bool nearLow) {
    Bracket b;
    b.from = b.low = from;
    b.to = b.high = to;
    b.sign = measured_.at(to).statistic > measured_.at(from).statistic ? 1.0 : -1.0;
    b.threshold = b.sign * target;
    // The default below the bracket: the first value that reaches the target
    // (so an exact hit nearest the default); above it, the last that does not
    // pass it.
    b.orEqual = nearLow;
    b.closed = Predicate(b, measured_.at(from).statistic) || !Predicate(b, measured_.at(to).statistic);
    brackets_.push_back(b);
}

void TuneSearch::OpenBrackets() {
    std::vector<Measured> sorted;
    for (const auto& [value, m] : measured_) sorted.push_back(m);
    double target = terms_.target;
    if (terms_.kind != TuneKind::Closest) {
        if (const Measured* lastMeeting = EndOfStretchWithin(terms_.kind, sorted, target)) {
            // Between the end of the stretch within the limit and the next:
            // the first that fails, with the statistic rising past the limit
            // (at most) or falling below it (at least).
            const Measured* next = lastMeeting + 1;
            if (next != sorted.data() + sorted.size() && next->value > lastMeeting->value + 1) {
                Bracket b;
                b.from = b.low = lastMeeting->value;
                b.to = b.high = next->value;
                b.sign = terms_.kind == TuneKind::LargestAtMost ? 1.0 : -1.0;
                b.threshold = b.sign * target;
                brackets_.push_back(b);
            }
            return;
        }
        // No value meets the limit: look for the one that comes nearest.
    }
    const auto [least, most] = std::minmax_element(
        sorted.begin(), sorted.end(), [](const Measured& a, const Measured& b) { return a.statistic < b.statistic; });
    // Out of reach: the nearest the spread came, so that a plateau there is
    // followed to its end nearest the default.
    target = std::clamp(target, least->statistic, most->statistic);
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        const Measured& a = sorted[i];
        const Measured& b = sorted[i + 1];
        if (b.value == a.value + 1 || a.statistic == b.statistic) continue;
        if (std::min(a.statistic, b.statistic) <= target && target <= std::max(a.statistic, b.statistic)) {
            AddBracket(a.value, b.value, target, terms_.defaultValue <= a.value);
        }
    }
}

std::vector<std::int32_t> TuneSearch::AdvanceBrackets() {
    std::vector<std::int32_t> next;
    for (Bracket& b : brackets_) {
        if (!b.scanning && !SteadyOver(b)) {
            // Halving assumes the statistic keeps its direction; it did not.
            b.scanning = true;
            b.closed = false;
        }
        if (b.closed) continue;
        if (b.scanning) {
            const std::size_t before = next.size();
            for (std::int64_t v = b.from; v <= b.to; ++v) {
                if (!measured_.contains(static_cast<std::int32_t>(v))) next.push_back(static_cast<std::int32_t>(v));
            }
            b.closed = next.size() == before;
            continue;
        }
        while (static_cast<std::int64_t>(b.high) - b.low > 1) {
            const auto middle = static_cast<std::int32_t>(b.low + (static_cast<std::int64_t>(b.high) - b.low) / 2);
            const auto found = measured_.find(middle);
            if (found == measured_.end()) {
                next.push_back(middle);
                break;
            }
            ++b.halvings;
            (Predicate(b, found->second.statistic) ? b.high : b.low) = middle;
        }
        b.closed = static_cast<std::int64_t>(b.high) - b.low <= 1;
    }
    return next;
}

std::vector<std::int32_t> TuneSearch::GapsBelowTheAnswer() const {
    if (terms_.kind == TuneKind::Closest) return {};
    std::vector<Measured> all;
    for (const auto& [value, m] : measured_) all.push_back(m);
    const TuneAnswer answer = AnswerAmong(terms_, all);
    std::vector<std::int32_t> gaps;
    if (!answer.reached) return gaps;
    for (std::int64_t v = terms_.low; v < answer.at.value; ++v) {
        if (!measured_.contains(static_cast<std::int32_t>(v))) gaps.push_back(static_cast<std::int32_t>(v));
    }
    return gaps;
}

std::vector<std::int32_t> TuneSearch::MissingNeighbours() const {
    std::vector<Measured> all;
    for (const auto& [value, m] : measured_) all.push_back(m);
    const std::int32_t at = AnswerAmong(terms_, all).at.value;
    std::vector<std::int32_t> missing;
    if (at > terms_.low && !measured_.contains(at - 1)) missing.push_back(at - 1);
    if (at < terms_.high && !measured_.contains(at + 1)) missing.push_back(at + 1);
    return missing;
}

const TuneSearch::Bracket* TuneSearch::BracketHolding(std::int32_t value) const {
    const Bracket* holding = nullptr;
    for (const Bracket& b : brackets_) {
        const bool worked = b.scanning || b.halvings > 0;
        if (!worked || value < b.from || value > b.to) continue;
        // A scan says more about a value than a bisection next to it.
        if (holding == nullptr || (b.scanning && !holding->scanning)) holding = &b;
    }
    return holding;
}

TuneAnswer TuneSearch::Answer() const {
    std::vector<Measured> all;
    for (const auto& [value, m] : measured_) all.push_back(m);
    TuneAnswer answer = AnswerAmong(terms_, all);
    answer.spreadValues = spreadValues_;
    if (spreadValues_ == 0) {
        answer.method = TuneMethod::Scan;
        answer.stretchFrom = terms_.low;
        answer.stretchTo = terms_.high;
    } else if (const Bracket* b = BracketHolding(answer.at.value)) {
        answer.method = b->scanning ? TuneMethod::Scan : TuneMethod::Bisection;
        answer.stretchFrom = b->from;
        answer.stretchTo = b->to;
        answer.halvings = b->halvings;
    }
    return answer;
}

}  // namespace thornbrake::app
