// Classic settling: full rows, the clearing pause and lowering, points, top-out and the free continue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/PlayFixture.h"

namespace {

using platform::Vec2;
using playtest::Cell;
using playtest::CellsOf;
using playtest::ClassicTest;
using playtest::PlayTest;
using playtest::Sorted;
using State = MainController::GAMESTATE;

class SettleTest : public ClassicTest {
protected:
    // Lets the active piece rest where it stands and waits for its highlight.
    void Land() {
        Frames(1);
        ASSERT_FALSE(mc->currentBrick->movable);
        Seconds(0.25);
    }
};

TEST_F(SettleTest, FullRowsCountFromZeroToTwenty) {
    struct Case {
        int row;
        bool counted;
    };
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{13, true}, Case{20, true}, Case{21, false}}) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        Brick& row = Row(c.row);
        EXPECT_EQ(mc->GetClearRows(), c.counted ? std::vector<int>{c.row} : std::vector<int>{});
        mc->RemoveBrick(row);
    }
    // Nine cells are not a full row.
    Row(4, {9});
    EXPECT_TRUE(mc->GetClearRows().empty());
}

TEST_F(SettleTest, PointsGrowWithTheRowsClearedAtOnce) {
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 3}, {3, 5}, {4, 8}};
    for (const auto& [rows, points] : cases) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        StartGame(GameMode::CLASSIC_MODE);
        for (int r = 0; r < rows; ++r) Row(r, {9});
        Active(5, {9, 1});  // an upright bar filling column 9 of rows 0..3
        Land();
        EXPECT_TRUE(mc->checking);
        Seconds(0.45);
        EXPECT_EQ(mc->totalScore, points);
        EXPECT_EQ(mc->clearedLine, rows);
        EXPECT_EQ(mc->scoreText->GetText(), std::to_string(points));
        EXPECT_FALSE(mc->checking);
    }
}

TEST_F(SettleTest, CellsAboveClearedRowsMoveDownByTheirOwnCount) {
    Row(3);
    Row(7, {9});
    Block({{0, 9}});
    Block({{0, 5}});
    Block({{0, 1}});
    Brick& bar = Active(5, {9, 5});  // rows 4..7 of column 9, on the full row 3
    Land();
    ASSERT_EQ(mc->GetClearRows().size(), 0u);  // deleted already, lowering after the pause
    Seconds(0.45);
    EXPECT_TRUE(Occupied(0, 7));
    EXPECT_TRUE(Occupied(0, 4));
    EXPECT_TRUE(Occupied(0, 1));
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 3}, {9, 4}, {9, 5}}));
    EXPECT_EQ(mc->totalScore, 3);
    EXPECT_EQ(mc->clearedLine, 2);
}

TEST_F(SettleTest, CutPieceStaysOneAndShowsItsOutlinePerPart) {
    Row(5, {9});
    Row(6, {9});
    Block({{9, 3}});
    Brick& bar = Active(5, {9, 5});  // rows 4..7; rows 5 and 6 become full
    Land();
    // During the pause: two single cells, each with its own outline.
    ASSERT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 4}, {9, 7}}));
    int strips = 0, outer = 0;
    for (const platform::Node* n : bar.borders) {
        strips += n->Name().rfind("border", 0) == 0;
        outer += n->Name().rfind("cornerOut", 0) == 0;
    }
    EXPECT_EQ(strips, 8);
    EXPECT_EQ(outer, 8);
    Seconds(0.45);
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 4}, {9, 5}}));
    EXPECT_EQ(bar.borders.size(), 6u + 4u);
    EXPECT_NE(std::find(mc->bricks.begin(), mc->bricks.end(), &bar), mc->bricks.end());
}

TEST_F(SettleTest, PieceWhollyInClearedRowsLeavesTheBoard) {
    Row(0, {8, 9});
    Row(1, {8, 9});
    Brick* square = &Active(6, {8, 0});
    Land();
    EXPECT_EQ(std::find(mc->bricks.begin(), mc->bricks.end(), square), mc->bricks.end());
    EXPECT_EQ(mc->currentBrick, nullptr);
    Seconds(0.45);
    EXPECT_TRUE(mc->bricks.empty());
    EXPECT_EQ(mc->totalScore, 3);
    // The next piece follows 0.2 s after the points.
    Seconds(0.25);
    ASSERT_NE(mc->currentBrick, nullptr);
    EXPECT_TRUE(mc->currentBrick->movable);
}

// Where a resting piece ends with no row cleared: top row 20 tops out, 19 does not.
struct TopOutCase {
    int mode;
    int top;
};

class TopOutTest : public PlayTest, public ::testing::WithParamInterface<TopOutCase> {
protected:
    std::filesystem::path Resources() const override { return testsupport::TestData() / "levels"; }
};

TEST_P(TopOutTest, RestingTopDecides) {
    const TopOutCase c = GetParam();
    StartGame(c.mode);
    std::vector<Cell> column;
    for (int r = 0; r <= c.top - 2; ++r) {
        column.emplace_back(5, r);
        column.emplace_back(6, r);
    }
    Block(column);
    Brick& square = Active(6, {5, static_cast<float>(c.top - 1)});
    Frames(1);
    ASSERT_FALSE(square.movable);
    const double rested = GameTime();
    Seconds(0.25);
    EXPECT_EQ(mc->topRow, c.top);
    EXPECT_FALSE(mc->checking);
    const bool classic = c.mode == GameMode::CLASSIC_MODE;
    if (c.top >= 20) {
        EXPECT_EQ(mc->continuePanel->ActiveSelf(), classic);
        EXPECT_EQ(engine->log().Contains("END"), classic);
        EXPECT_EQ(mc->gameState, classic ? State::PLAYING : State::ENDGAME);
        Seconds(1);
        EXPECT_EQ(mc->currentBrick, &square);  // nothing more is spawned
    } else {
        // Highlight 0.2 s, then the spawn 0.2 s later.
        ASSERT_TRUE(Until([&] { return mc->currentBrick != &square; }, 60));
        EXPECT_NEAR(GameTime() - rested, 0.4, 1.5 / 60);
        EXPECT_FALSE(mc->continuePanel->ActiveSelf());
        EXPECT_EQ(mc->gameState, State::PLAYING);
        EXPECT_EQ(mc->currentBrick->brickPos.y, c.top + 2 > 19 ? c.top + 2 : 19);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TopOutTest,
                         ::testing::Values(TopOutCase{GameMode::CLASSIC_MODE, 20},
                                           TopOutCase{GameMode::CLASSIC_MODE, 19},
                                           TopOutCase{GameMode::CHALLENGE_MODE, 20},
                                           TopOutCase{GameMode::CHALLENGE_MODE, 19}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.mode == GameMode::CLASSIC_MODE ? "Classic" : "Challenge") +
                                    "Top" + std::to_string(testInfo.param.top);
                         });

TEST_F(SettleTest, FreeContinueClearsTheTenBottomRows) {
    // A stack in columns 0..1 up to row 19; the square rests on it with its top at 21.
    std::vector<Cell> stack;
    for (int r = 0; r <= 19; ++r) {
        stack.emplace_back(0, r);
        stack.emplace_back(1, r);
    }
    Brick& tower = Block(stack);
    Block({{7, 3}, {8, 12}});
    Brick& square = Active(6, {0, 20});
    Frames(1);
    Seconds(0.25);
    ASSERT_TRUE(mc->continuePanel->ActiveSelf());
    EXPECT_TRUE(engine->log().Contains("END"));

    Tap("continueBtn");
    EXPECT_FALSE(mc->continuePanel->ActiveSelf());
    Seconds(0.45);
    // Rows 0..9 are gone whatever they held; everything above came down ten rows.
    EXPECT_EQ(CellsOf(tower).size(), 20u);
    for (const auto& [x, y] : CellsOf(tower)) EXPECT_LT(y, 10);
    EXPECT_FALSE(Occupied(7, 3));
    EXPECT_TRUE(Occupied(8, 2));
    EXPECT_EQ(Sorted(CellsOf(square)), (std::vector<Cell>{{0, 10}, {0, 11}, {1, 10}, {1, 11}}));
    EXPECT_EQ(mc->totalScore, 0);
    EXPECT_EQ(mc->clearedLine, 0);
    // The next piece follows 0.2 s later, in sight: the stack now ends at row 11.
    EXPECT_EQ(mc->topRow, 11);
    ASSERT_TRUE(Until([&] { return mc->currentBrick != &square; }, 20));
    EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, 19}));
    EXPECT_EQ(mc->gameState, State::PLAYING);
}

TEST_F(SettleTest, GivingUpEndsTheGame) {
    mc->continuePanel->SetActive(true);
    Tap("giveUpBtn");
    EXPECT_FALSE(mc->continuePanel->ActiveSelf());
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_TRUE(mc->endGamePanel->GetNode().ActiveSelf());
}

}  // namespace

namespace {

TEST_F(SettleTest, PointsRaiseTheDifficultyAndCarryTheRest) {
    mc->AddScoreClassic(1);
    mc->AddScoreClassic(8);
    EXPECT_EQ(mc->currDiff, 1);
    mc->AddScoreClassic(8);  // 17 points: one step up, 7 carried over
    EXPECT_EQ(mc->currDiff, 2);
    EXPECT_EQ(mc->levelText->GetText(), "2");
    EXPECT_EQ(mc->goal, 7);
    EXPECT_EQ(mc->levelGoal, 12);
    EXPECT_NEAR(mc->progressBar->Layout().sizeDelta.x, 7.0f / 12.0f * 95.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mc->progressBar->Layout().sizeDelta.y, 38.0f);
    // The next spawned piece falls at the new interval.
    mc->RemoveBrick(*mc->currentBrick);
    mc->SpawnABrick(2, true);
    EXPECT_FLOAT_EQ(mc->currentBrick->normalSpeed, MainController::CalculateSpeed(2));
}

}  // namespace
