// Setting up a game of either mode, the fall interval and the spawn place.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Image.h"
#include "play/PlayFixture.h"
#include "ui/Toast.h"

namespace {

using platform::Vec2;
using playtest::ChallengeTest;
using playtest::PlayTest;

TEST(CalculateSpeed, FollowsTheDifficultyTable) {
    const std::vector<float> expected = {1.0f,  0.9f,   0.805f, 0.715f, 0.63f, 0.55f,  0.475f, 0.405f, 0.34f,
                                         0.28f, 0.225f, 0.175f, 0.13f,  0.09f, 0.055f, 0.025f, 0.02f};
    for (std::size_t d = 0; d < expected.size(); ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        EXPECT_NEAR(MainController::CalculateSpeed(static_cast<int>(d)), expected[d], 1e-6f);
    }
    for (int d : {17, 30, 100, std::numeric_limits<int>::max()})
        EXPECT_FLOAT_EQ(MainController::CalculateSpeed(d), 0.02f);
}

class SetupTest : public PlayTest {};

TEST_F(SetupTest, ClassicGameStartsAtTheChosenDifficulty) {
    StartGame(GameMode::CLASSIC_MODE, 3);
    EXPECT_EQ(mc->gameMode, GameMode::CLASSIC_MODE);
    EXPECT_EQ(mc->currDiff, 3);
    EXPECT_EQ(mc->levelGoal, 14);
    EXPECT_EQ(mc->levelText->GetText(), "3");
    EXPECT_EQ(mc->levelCaption->GetText(), "等级");
    EXPECT_FALSE(mc->goalBanner->ActiveSelf()) << "classic has no level goal to state";
    EXPECT_TRUE(mc->goalRegion->ActiveSelf());
    EXPECT_FALSE(mc->timerRegion->ActiveSelf());
    ASSERT_NE(mc->currentBrick, nullptr);
    EXPECT_FLOAT_EQ(mc->currentBrick->normalSpeed, 0.715f);
    EXPECT_TRUE(mc->holdable);
    EXPECT_EQ(mc->gameState, MainController::GAMESTATE::PLAYING);
    // Spawned at (5, 19) and already one row down after its first frame.
    EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, 18}));
    EXPECT_EQ(mc->bricks.size(), 1u);
    // Both previews show a shape; the hold slot is empty with its hint.
    EXPECT_EQ(mc->nextBrick->parts.size(), 4u);
    EXPECT_EQ(mc->next2Brick->parts.size(), 4u);
    EXPECT_TRUE(mc->holdBrick->parts.empty());
    EXPECT_TRUE(mc->touchHereTxt->ActiveSelf());
    // The hint says what a tap on the slot does, over the slot's empty frame.
    const auto* hint = engine->FindNode("holdHintTxt");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->GetComponent<platform::Text>()->GetText().find("暂存"), std::string::npos);
    EXPECT_TRUE(engine->FindNode("holdEmptyFrame")->ActiveInHierarchy());
    // The playing arrangement of the layout.
    EXPECT_TRUE(mc->pauseBtn->ActiveSelf());
    EXPECT_TRUE(mc->playBotPanel->ActiveSelf());
    for (const platform::Node* hidden :
         {mc->menuBtn, mc->pauseBotPanel, &mc->endGamePanel->GetNode(), mc->endGameBotPanel, mc->continuePanel})
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->Name();
    EXPECT_EQ(mc->rows1, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SetupTest, PreviewsAreCentredOnTheirSlots) {
    StartGame(GameMode::CLASSIC_MODE);
    for (Brick* preview : {mc->nextBrick, mc->next2Brick}) {
        const Vec2 c = preview->GetCenter();
        EXPECT_EQ(preview->GetNode().Layout().anchoredPosition, (Vec2{-20 * c.x, -20 * c.y}));
        EXPECT_EQ(preview->GetNode().Layout().scale, (Vec2{0.5f, 0.5f}));
    }
}

TEST_F(SetupTest, SpawnPlaceIsTwoAboveTheTopRowAndNeverBelowNineteen) {
    StartGame(GameMode::CLASSIC_MODE);
    const std::vector<std::pair<int, float>> cases = {{0, 19}, {17, 19}, {18, 20}, {25, 27}};
    for (const auto& [top, row] : cases) {
        SCOPED_TRACE("topRow " + std::to_string(top));
        mc->topRow = top;
        mc->RemoveBrick(*mc->currentBrick);
        mc->SpawnABrick(5, true);
        EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, row}));
        EXPECT_EQ(mc->bricks.back(), mc->currentBrick);
        EXPECT_FLOAT_EQ(mc->currentBrick->normalSpeed, MainController::CalculateSpeed(mc->currDiff));
    }
}

TEST_F(SetupTest, EveryEntryOfThePlayScreenIsCounted) {
    StartGame(GameMode::CLASSIC_MODE);
    EXPECT_EQ(mc->numofEnterScene, 1);
    engine->LoadScene(2);
    Frames(1);
    EXPECT_EQ(MainController::instance->numofEnterScene, 2);
    EXPECT_EQ(engine->protectedPrefs().GetInt(BaseController::EnterCounterKey("Play")), 2);
}

TEST_F(SetupTest, InspectorDescribesTheGame) {
    StartGame(GameMode::CLASSIC_MODE, 2);
    const nlohmann::json game = engine->Inspect()["game"];
    EXPECT_EQ(game["state"], "PLAYING");
    EXPECT_EQ(game["mode"], 0);
    EXPECT_EQ(game["diff"], 2);
    EXPECT_EQ(game["levelGoal"], 12);
    EXPECT_EQ(game["active"]["pos"], nlohmann::json::array({5, 18}));
    EXPECT_EQ(game["active"]["cells"].size(), 4u);
    EXPECT_EQ(game["shadow"]["cells"].size(), 4u);
    EXPECT_TRUE(game["hold"].is_null());
    EXPECT_EQ(game["bricks"].size(), 1u);
    EXPECT_EQ(game["bricks"][0]["movable"], true);
    EXPECT_EQ(game["labels"]["level"], "2");
    // The section leaves with the screen.
    engine->RegisterScene(0, [](platform::Engine&, platform::Node&) {});
    engine->LoadScene(0);
    Frames(1);
    EXPECT_FALSE(engine->Inspect().contains("game"));
}

class ChallengeSetupTest : public ChallengeTest {};

TEST_F(ChallengeSetupTest, ChallengeGameReadsItsLevelFile) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 2, 15);
    EXPECT_EQ(mc->levelText->GetText(), "2-15");
    EXPECT_EQ(mc->levelCaption->GetText(), "关卡");
    EXPECT_FALSE(mc->goalRegion->ActiveSelf());
    EXPECT_TRUE(mc->timerRegion->ActiveSelf());
    EXPECT_EQ(mc->currDiff, 3);
    ASSERT_NE(mc->staticBrick, nullptr);
    EXPECT_EQ(mc->bricks.front(), mc->staticBrick);
    EXPECT_FALSE(mc->staticBrick->movable);
    EXPECT_EQ(playtest::Sorted(playtest::CellsOf(*mc->staticBrick)),
              (std::vector<playtest::Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
    // "time" 90; the first fixed steps already count down.
    EXPECT_FLOAT_EQ(mc->totalTime, 90.0f);
    EXPECT_NEAR(mc->remainTime, 90.0f, 0.05f);
}

// The goal is over the board as the level starts and gone soon after; the
// pieces fall and the clock runs under it from the first step.
TEST_F(ChallengeSetupTest, TheGoalShowsBrieflyAsTheLevelStartsWithoutHoldingTheClock) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 2, 15);
    ASSERT_TRUE(mc->goalBanner->ActiveInHierarchy());
    EXPECT_EQ(mc->goalBannerTxt->GetText(), "在 1:30 内消除所有灰色方块");
    EXPECT_EQ(engine->Inspect()["game"]["goalBanner"], "在 1:30 内消除所有灰色方块");
    EXPECT_EQ(mc->gameState, MainController::GAMESTATE::PLAYING);
    // It takes no touch: the controls beneath it keep theirs.
    const std::function<void(const platform::Node&)> noHits = [&](const platform::Node& n) {
        if (const auto* image = n.GetComponent<platform::Image>()) {
            EXPECT_FALSE(image->raycastTarget) << n.Name();
        }
        EXPECT_EQ(n.GetComponent<platform::Button>(), nullptr) << n.Name();
        for (const auto& child : n.Children()) noHits(*child);
    };
    noHits(*mc->goalBanner);

    const float startRow = mc->currentBrick->brickPos.y;
    Seconds(MainController::GOAL_BANNER_TIME - 0.1);
    EXPECT_TRUE(mc->goalBanner->ActiveSelf());
    EXPECT_NEAR(mc->passTime, MainController::GOAL_BANNER_TIME - 0.1, 0.05);
    EXPECT_LT(mc->currentBrick->brickPos.y, startRow) << "the piece falls meanwhile";
    Seconds(0.2);
    EXPECT_FALSE(mc->goalBanner->ActiveSelf());
    EXPECT_TRUE(engine->Inspect()["game"]["goalBanner"].is_null());
}

TEST(ChallengeGoal, NamesTheTimeAsTheTimerShowsIt) {
    const std::pair<float, const char*> cases[] = {
        {20, "在 0:20 内消除所有灰色方块"}, {90, "在 1:30 内消除所有灰色方块"}, {0, "在 0:00 内消除所有灰色方块"}};
    for (const auto& [seconds, goal] : cases) EXPECT_EQ(MainController::ChallengeGoal(seconds), goal);
}

TEST_F(ChallengeSetupTest, BlockRowsStandOnTheFloorOrWaitBelowIt) {
    struct Case {
        int level;
        int top, bottom;
    };
    for (const Case& c : {Case{1, 4, 0}, Case{2, 11, -3}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartGame(GameMode::CHALLENGE_MODE, 1, 1, c.level);
        ASSERT_NE(mc->staticBrick, nullptr);
        EXPECT_EQ(mc->staticBrick->TopRow(), c.top);
        EXPECT_EQ(mc->staticBrick->LowestRow(), c.bottom);
    }
}

TEST_F(ChallengeSetupTest, BrokenLevelFallsBackToTheFirstLevel) {
    // level 6 has no "x", level 7 a row wider than the board: both play level 1 of world 1.
    for (int level : {6, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartGame(GameMode::CHALLENGE_MODE, 1, 1, level);
        ASSERT_NE(mc->staticBrick, nullptr);
        EXPECT_EQ(mc->staticBrick->parts.size(), 11u);
        for (const auto& [x, y] : playtest::CellsOf(*mc->staticBrick)) {
            EXPECT_GE(x, 0);
            EXPECT_LT(x, MainController::NUM_COL);
        }
        EXPECT_EQ(mc->levelText->GetText(), "1-" + std::to_string(level));
    }
}

// Resources whose first level is itself unusable: no game can start.
class UnusableLevelTest : public PlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path Resources() const override { return testsupport::TestData() / GetParam(); }
};

TEST_P(UnusableLevelTest, GoesBackToLevelSelectionWithoutAGame) {
    bool selectionLoaded = false;
    engine->RegisterScene(1, [&](platform::Engine&, platform::Node&) { selectionLoaded = true; });
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 1);
    EXPECT_EQ(mc->currentBrick, nullptr);
    EXPECT_EQ(mc->staticBrick, nullptr);
    EXPECT_TRUE(mc->bricks.empty());
    EXPECT_TRUE(engine->log().Contains("no playable level"));
    Frames(2);
    EXPECT_TRUE(selectionLoaded);
    EXPECT_EQ(engine->CurrentScene(), 1);
    // The player is told why, on the persistent toast that outlives the play screen.
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_TRUE(Toast::instance->IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Levels, UnusableLevelTest,
                         ::testing::Values("levels_unusable_nox", "levels_unusable_wide", "no_such_folder"));

}  // namespace
