// The figures' words for players: a name and a one-line explanation for each,
// none of them the simulator's own terms, which stay in the modders' labels.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "report/summary.h"

namespace thornbrake::report {
namespace {

TEST(FigureNames, EveryFigureHasItsOwnPlainNameAndASentenceInPlayersWords) {
    // Words players do not use, as whole words or word starts.
    const char* const simulatorWords[] = {"pass", "wait", "band", "roll", "held", "evaluation", "seed", "(1 = yes)"};
    std::set<std::string> names;
    for (const Figure& f : EmptySummary()) {
        const std::string plain(f.plain);
        const std::string explain(f.explain);
        ASSERT_FALSE(plain.empty()) << f.key;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(plain[0]))) << f.key;
        EXPECT_TRUE(names.insert(plain).second) << f.key << ": the name " << plain << " is taken";
        ASSERT_FALSE(explain.empty()) << f.key;
        EXPECT_EQ(explain.back(), '.') << f.key;
        for (const char* word : simulatorWords) {
            for (const std::string& text : {plain, explain}) {
                const std::size_t at = text.find(word);
                const bool wordStart = at != std::string::npos && (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1])));
                EXPECT_FALSE(wordStart) << f.key << ": \"" << text << "\" says " << word;
            }
        }
    }
}

}  // namespace
}  // namespace thornbrake::report
