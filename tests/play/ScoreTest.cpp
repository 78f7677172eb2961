// Classic points: the difficulty rises one step at a time, the rest carries
// over, and the bar shows the share of the next step.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/PlayFixture.h"

namespace {

using playtest::PlayTest;

class ScoreTest : public PlayTest {};

TEST_F(ScoreTest, ClassicPointsRaiseTheDifficultyAndCarryTheRest) {
    struct Case {
        int startDiff;
        std::vector<int> points;
        int diff, goal, levelGoal;
    };
    const std::vector<Case> cases = {
        {1, {1, 8, 8}, 2, 7, 12},      // 17 points: 10 raise it, 7 carried into the 12 of difficulty 2
        {1, {8, 2}, 2, 0, 12},         // exactly 10: no rest
        {1, {8, 8, 8, 8}, 3, 10, 14},  // 32 = 10 + 12 + 10 towards the 14 of difficulty 3
        {4, {8, 8}, 5, 0, 18},         // 16 at difficulty 4
        {4, {5}, 4, 5, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from difficulty " + std::to_string(c.startDiff) + ", " + std::to_string(c.points.size()) +
                     " clears");
        StartGame(GameMode::CLASSIC_MODE, c.startDiff);
        for (int p : c.points) mc->AddScoreClassic(p);
        int total = 0;
        for (int p : c.points) total += p;
        EXPECT_EQ(mc->totalScore, total);
        EXPECT_EQ(mc->scoreText->GetText(), std::to_string(total));
        EXPECT_EQ(mc->currDiff, c.diff);
        EXPECT_EQ(mc->levelText->GetText(), std::to_string(c.diff));
        EXPECT_EQ(mc->goal, c.goal);
        EXPECT_EQ(mc->levelGoal, c.levelGoal);
        EXPECT_NEAR(mc->progressBar->Layout().sizeDelta.x,
                    static_cast<float>(c.goal) / static_cast<float>(c.levelGoal) * 95.0f, 1e-3f);
        EXPECT_FLOAT_EQ(mc->progressBar->Layout().sizeDelta.y, 38.0f);
    }
}

TEST_F(ScoreTest, ChallengePointsLeaveTheDifficultyAlone) {
    StartGame(GameMode::CHALLENGE_MODE);
    const int diff = mc->currDiff;
    for (int i = 0; i < 10; ++i) mc->AddScoreChallenge(8);
    EXPECT_EQ(mc->totalScore, 80);
    EXPECT_EQ(mc->scoreText->GetText(), "80");
    EXPECT_EQ(mc->currDiff, diff);
}

}  // namespace
