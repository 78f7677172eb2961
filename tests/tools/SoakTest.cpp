// The classic soak: its judgement of a flat heap, the spread of its game
// plans, the memory probe, and a few real games in one session.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Soak.h"
#include "support/EngineFixture.h"

namespace {

using bot::JudgeFlat;

constexpr std::size_t kBase = 6'000'000;
constexpr std::size_t kTolerance = 1000;

std::vector<std::size_t> Rising(std::size_t games, std::size_t perGame) {
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < games; ++i) heap.push_back(kBase + i * perGame);
    return heap;
}

struct FlatCase {
    const char* name;
    std::vector<std::size_t> heap;
    int from;
    bool flat;
};

TEST(Soak, JudgesTheHeapFlatOnlyWhenNeitherTheEndNorTheTrendRises) {
    std::vector<std::size_t> dipAtEnd = Rising(20, 200);  // a steady leak whose last game happens to be low
    dipAtEnd.back() = kBase;
    std::vector<std::size_t> warmUp = Rising(5, 5000);  // growth before the baseline does not count
    warmUp.resize(20, warmUp.back());
    std::vector<std::size_t> noisy(20, kBase);
    for (std::size_t i = 0; i < noisy.size(); i += 2) noisy[i] += 900;
    const FlatCase cases[] = {
        {"unchanged", std::vector<std::size_t>(20, kBase), 1, true},
        {"noise within the tolerance", noisy, 2, true},
        {"shrinking", {kBase, kBase - 5000, kBase - 9000}, 1, true},
        {"warm-up before the baseline", warmUp, 5, true},
        {"a slow leak", Rising(20, 60), 1, false},
        {"one step up past the tolerance", {kBase, kBase, kBase, kBase + kTolerance + 1}, 1, false},
        {"a leak hidden by a low last game", dipAtEnd, 1, false},
    };
    for (const FlatCase& c : cases) {
        const bot::FlatVerdict v = JudgeFlat(c.heap, c.from, kTolerance);
        EXPECT_EQ(v.flat, c.flat) << c.name << ": " << v.why;
    }
    EXPECT_LT(JudgeFlat(dipAtEnd, 1, kTolerance).growth, 1);
    EXPECT_GT(JudgeFlat(dipAtEnd, 1, kTolerance).trend, static_cast<long long>(kTolerance));
}

TEST(Soak, TooFewGamesAreNeverCalledFlat) {
    for (int from : {0, 3, 4}) {
        const bot::FlatVerdict v = JudgeFlat({kBase, kBase, kBase}, from, kTolerance);
        EXPECT_FALSE(v.flat) << from;
        EXPECT_NE(v.why.find("too few games"), std::string::npos) << v.why;
    }
}

TEST(Soak, TwelveGamesPairEveryCountOfContinuesWithBothExitsAndTheHoldOnAndOff) {
    std::set<std::pair<int, bot::Exit>> pairs;
    std::set<bool> holds;
    for (int game = 1; game <= 12; ++game) {
        const bot::GamePlan plan = bot::PlanFor(game, 4);
        EXPECT_EQ(plan.botPieces, 4);
        pairs.emplace(plan.continues, plan.exit);
        holds.insert(plan.useHold);
    }
    EXPECT_EQ(pairs.size(), 8u);  // continues 0 to 3, home and replay
    EXPECT_EQ(holds.size(), 2u);
}

TEST(Soak, TheMemoryProbeSeesABlockHeldAndLetGo) {
    constexpr std::size_t kBlock = 8 * 1024 * 1024;
    const bot::Memory before = bot::MeasureMemory();
    std::vector<char> block(kBlock, 'x');
    const bot::Memory held = bot::MeasureMemory();
    EXPECT_GE(held.heap, before.heap + kBlock) << bot::HeapSource();
    EXPECT_GE(held.rss, kBlock);
    EXPECT_GE(held.hwm, held.rss);
    block = std::vector<char>();
    EXPECT_LT(bot::MeasureMemory().heap, held.heap - kBlock / 2);
    EXPECT_EQ(block.size(), 0u);
}

// Four real games: every plan's continues taken, the next offer declined, and
// both ways off the end panel lead to a new game in the same session.
TEST(Soak, FourGamesInOneSessionTakeTheirContinuesAndComeBackForMore) {
    bot::SoakOptions options;
    options.games = 4;
    options.botPieces = 1;
    options.flatFrom = 1;
    options.tolerance = 64 * 1024 * 1024;
    options.resources = testsupport::RepoResources();
    std::vector<int> seen;
    const bot::SoakResult r = bot::RunSoak(options, [&seen](const bot::GameRecord& g) { seen.push_back(g.game); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(r.games.size(), 4u);
    std::set<bot::Exit> exits;
    for (const bot::GameRecord& g : r.games) {
        EXPECT_EQ(g.continues, g.game - 1);
        // A continue clears rows for the player, so every one taken buys more pieces.
        EXPECT_GT(g.pieces, 1) << g.game;
        EXPECT_GT(g.memory.heap, 0u);
        exits.insert(g.plan.exit);
    }
    EXPECT_LT(r.games[0].pieces, r.games[3].pieces);
    EXPECT_EQ(exits.size(), 2u);
    EXPECT_TRUE(r.verdict.flat) << r.verdict.why;
    EXPECT_EQ(r.leakChecksFailed, 0);
}

}  // namespace
