// The end of a game: the panel's elements per outcome, the classic records,
// the stars and their timing, the unlocks and the difficulty badge.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Image.h"
#include "play/GameSprites.h"
#include "play/PlayFixture.h"
#include "progress/ConfigController.h"
#include "progress/Const.h"

namespace {

using playtest::PlayTest;
using State = MainController::GAMESTATE;

class EndGameTest : public PlayTest {
protected:
    std::filesystem::path Resources() const override { return testsupport::TestData() / "levels"; }

    EndGamePanel& Panel() { return *mc->endGamePanel; }
    std::vector<std::string> Visible() {
        std::vector<std::string> names;
        const nlohmann::json view = Panel().Inspect();
        for (const auto& n : view["visible"]) names.push_back(n.get<std::string>());
        return names;
    }
    // Sounds started since `mark` (a count of the audio history).
    std::size_t SoundsSince(std::size_t mark, const std::string& name) const {
        const auto& h = engine->audio().History();
        std::size_t n = 0;
        for (std::size_t i = mark; i < h.size(); ++i) n += h[i].clip == name;
        return n;
    }
    std::size_t Mark() const { return engine->audio().History().size(); }
    // The leaderboard's address and the social page of the running channel (NONE here).
    void Configure(const std::string& leaderboard, const std::string& social) {
        ASSERT_NE(ConfigController::instance, nullptr);
        ConfigController::instance->config.leaderboardLink = leaderboard;
        ConfigController::instance->config.socialLinks = {{"NONE", social}};
    }

    std::vector<std::string> StarStates() {
        std::vector<std::string> states;
        for (const platform::Animator* a : Panel().stars) states.push_back(a->CurrentStateName());
        return states;
    }
};

// Buttons appear only where they lead somewhere: the leaderboard and the social
// page only with an address configured; the way back takes the leaderboard's place.
TEST_F(EndGameTest, EachOutcomeShowsItsHeadingBlocksAndButtons) {
    struct Case {
        const char* name;
        int mode;
        bool complete;
        bool links;
        const char* heading;
        const char* timeCaption;
        std::vector<std::string> topDown;  // the blocks shown, from the top of the card
        std::vector<std::string> visible;
    };
    const std::vector<Case> cases = {
        {"classic",
         GameMode::CLASSIC_MODE,
         false,
         false,
         "游戏结束",
         "时间",
         {"infor", "highScoreObj", "replayBtn"},
         {"highScoreObj", "replayBtn", "backBtn"}},
        {"lost challenge",
         GameMode::CHALLENGE_MODE,
         false,
         false,
         "游戏结束",
         "剩余时间",
         {"starObjs", "infor", "starTotalObj", "replayBtn"},
         {"starObjs", "replayBtn", "backBtn"}},
        {"completed challenge",
         GameMode::CHALLENGE_MODE,
         true,
         false,
         "过关",
         "剩余时间",
         {"starObjs", "infor", "starTotalObj", "nextBtn"},
         {"starObjs", "nextBtn", "replaySmallBtn"}},
        {"classic, leaderboard configured",
         GameMode::CLASSIC_MODE,
         false,
         true,
         "游戏结束",
         "时间",
         {"infor", "highScoreObj", "replayBtn"},
         {"highScoreObj", "replayBtn", "leaderboardBtn"}},
        {"lost challenge, social page configured",
         GameMode::CHALLENGE_MODE,
         false,
         true,
         "游戏结束",
         "剩余时间",
         {"starObjs", "infor", "starTotalObj", "replayBtn"},
         {"starObjs", "replayBtn", "fbBtn", "backBtn"}},
        {"completed challenge, links configured",
         GameMode::CHALLENGE_MODE,
         true,
         true,
         "过关",
         "剩余时间",
         {"starObjs", "infor", "starTotalObj", "nextBtn"},
         {"starObjs", "nextBtn", "replaySmallBtn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(c.mode, 1, 1, 5);
        if (c.links) Configure("https://rank.example/brickfall", "https://weibo.example/brickfall");
        mc->ShowEndGame(c.mode == GameMode::CLASSIC_MODE, c.complete);
        EXPECT_TRUE(Panel().GetNode().ActiveInHierarchy());
        EXPECT_EQ(Panel().status->GetPicture(), c.complete ? Panel().completeSprite : Panel().gameoverSprite);
        EXPECT_EQ(Panel().statusTxt->GetText(), c.heading);
        EXPECT_EQ(Panel().timeTypeTxt->GetText(), c.timeCaption);
        // The blocks shown stand one under the other inside the card, none over another.
        Frames(1);
        const platform::Rect card = Panel().infor->Parent()->WorldRect();
        float above = card.y + card.h;
        for (const std::string& name : c.topDown) {
            const platform::Node* block = Panel().GetNode().Find(name);
            ASSERT_NE(block, nullptr) << name;
            EXPECT_TRUE(block->ActiveInHierarchy()) << name;
            const platform::Rect r = block->WorldRect();
            EXPECT_LE(r.y + r.h, above + 0.01f) << name;
            EXPECT_GE(r.y, card.y - 0.01f) << name;
            EXPECT_GE(r.x, card.x - 0.01f) << name;
            EXPECT_LE(r.x + r.w, card.x + card.w + 0.01f) << name;
            above = r.y;
        }
        EXPECT_EQ(Visible(), c.visible);
    }
}

TEST_F(EndGameTest, TheWayBackLeadsToTheModesMenuAndTheLinksOpenTheirAddresses) {
    struct Case {
        int mode;
        const char* caption;
        SceneId target;
    };
    for (const Case& c : {Case{GameMode::CLASSIC_MODE, "返回主页", SceneId::Home},
                          Case{GameMode::CHALLENGE_MODE, "返回选关", SceneId::SelectLevel}}) {
        SCOPED_TRACE(c.caption);
        StartGame(c.mode, 1, 1, 5);
        engine->RegisterScene(static_cast<int>(c.target), [](platform::Engine&, platform::Node&) {});
        mc->ShowEndGame(c.mode == GameMode::CLASSIC_MODE, false);
        ASSERT_NE(Panel().backBtn, nullptr);
        EXPECT_EQ(Panel().backBtn->GetComponent<platform::Text>()->GetText(), c.caption);
        Frames(1);
        Tap("backBtn");
        Frames(1);
        EXPECT_EQ(engine->CurrentScene(), static_cast<int>(c.target));
    }

    StartGame(GameMode::CLASSIC_MODE);
    Configure("https://rank.example/brickfall", "");
    mc->ShowEndGame(true, false);
    Frames(1);
    Tap("leaderboardBtn");
    EXPECT_TRUE(engine->log().Contains("open link https://rank.example/brickfall"));

    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 5);
    Configure("", "https://weibo.example/brickfall");
    mc->ShowEndGame(false, false);
    Frames(1);
    Tap("fbBtn");
    EXPECT_TRUE(engine->log().Contains("open link https://weibo.example/brickfall"));
    EXPECT_EQ(engine->CurrentScene(), static_cast<int>(SceneId::Play));
}

TEST_F(EndGameTest, ScoreRowsAndTimeWholeSecondsTowardZero) {
    StartGame(GameMode::CLASSIC_MODE);
    mc->totalScore = 42;
    mc->clearedLine = 13;
    mc->passTime = 65.9f;  // played time, paused time never counted
    mc->ShowEndGame(true, false);
    EXPECT_EQ(Panel().scoreTxt->GetText(), "42");
    EXPECT_EQ(Panel().lineTxt->GetText(), "13");
    EXPECT_EQ(Panel().timerTxt->GetText(), "1:05");

    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 5);
    mc->passTime = 30;
    mc->remainTime = 89.99f;
    mc->ShowEndGame(false, false);
    EXPECT_EQ(Panel().timerTxt->GetText(), "1:29");
}

// The best score and the most rows are stored only when beaten; the panel shows the best either way.
TEST_F(EndGameTest, RecordsAreStoredOnlyWhenBeaten) {
    struct Case {
        int stored, played, shown;
        bool written;
    };
    for (const Case& c :
         {Case{10, 9, 10, false}, Case{10, 10, 10, false}, Case{10, 11, 11, true}, Case{0, 0, 0, false}}) {
        SCOPED_TRACE("record " + std::to_string(c.stored) + ", played " + std::to_string(c.played));
        StartGame(GameMode::CLASSIC_MODE);
        auto& prefs = engine->protectedPrefs();
        prefs.DeleteKey("high_score");
        prefs.DeleteKey("high_line");
        if (c.stored > 0) {
            Quenby::Utils::SetHighScore(c.stored);
            Quenby::Utils::SetHighLine(c.stored);
        }
        const std::string before = prefs.Store().GetString("high_score", "");
        mc->totalScore = c.played;
        mc->clearedLine = c.played;
        mc->ShowEndGame(true, false);
        EXPECT_EQ(Panel().highScoreTxt->GetText(), std::to_string(c.shown));
        EXPECT_EQ(Panel().highLineTxt->GetText(), std::to_string(c.shown));
        EXPECT_EQ(Quenby::Utils::GetHighScore(), c.shown);
        EXPECT_EQ(Quenby::Utils::GetHighLine(), c.shown);
        if (!c.written) {
            // Not even rewritten with the same value.
            EXPECT_EQ(prefs.HasKey("high_score"), c.stored > 0);
            EXPECT_EQ(prefs.Store().GetString("high_score", ""), before);
        }
    }
}

TEST_F(EndGameTest, StarsLightOneByOneWithTheirSoundsLater) {
    struct Case {
        int continues;
        int stars;
    };
    int level = 0;
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{4, 1}}) {
        SCOPED_TRACE(std::to_string(c.continues) + " continues");
        // A level of its own each time: the store keeps a level's best.
        StartGame(GameMode::CHALLENGE_MODE, 1, 1, ++level);
        const std::size_t mark = Mark();
        mc->continueCount = c.continues;
        mc->ShowEndGame(false, true);
        EXPECT_EQ(LevelController::GetNumStar(1, level), c.stars);
        std::vector<std::string> expected(3, "Off");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("after " + std::to_string(i) + " intervals");
            if (i < c.stars) expected[static_cast<std::size_t>(i)] = "Show";
            if (i > 0 && i - 1 < c.stars) expected[static_cast<std::size_t>(i - 1)] = "On";
            EXPECT_EQ(StarStates(), expected);
            Seconds(EndGamePanel::STAR_INTERVAL);
        }
        Seconds(1.5);
        // Each star's sound 0.6 s after it lit: Star1, Star2, Star3 in turn.
        const std::vector<std::string> names = {"Star1", "Star2", "Star3"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SoundsSince(mark, names[static_cast<std::size_t>(i)]), i < c.stars ? 1u : 0u);
    }
}

TEST_F(EndGameTest, StarSoundFollowsItsStarBySixTenths) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 3);
    mc->ShowEndGame(false, true);
    Seconds(0.55);
    EXPECT_EQ(CountSound("Star1"), 0u);
    Seconds(0.1);
    EXPECT_EQ(CountSound("Star1"), 1u);
    EXPECT_EQ(CountSound("Star2"), 0u);
    Seconds(0.4);
    EXPECT_EQ(CountSound("Star2"), 1u);
}

TEST_F(EndGameTest, LostChallengeLightsNoStarAndStoresNothing) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 3);
    mc->ShowEndGame(false, false);
    Seconds(2);
    EXPECT_EQ(StarStates(), (std::vector<std::string>{"Off", "Off", "Off"}));
    EXPECT_EQ(LevelController::GetNumStar(1, 3), 0);
    EXPECT_EQ(LevelController::GetUnlockLevel(1), 1);
    EXPECT_EQ(CountSound("Star1"), 0u);
}

// The next level opens, never one past the world's last (seven levels here).
TEST_F(EndGameTest, CompletingALevelOpensTheNextUpToTheLast) {
    ASSERT_EQ(Quenby::Utils::GetNumLevels(1), 7);
    for (const auto& [level, opened] : std::vector<std::pair<int, int>>{{3, 4}, {6, 7}, {7, 7}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartGame(GameMode::CHALLENGE_MODE, 1, 1, level);
        mc->ShowEndGame(false, true);
        EXPECT_EQ(LevelController::GetUnlockLevel(1), opened);
    }
}

// The game's own twenty-level worlds.
class WorldUnlockTest : public EndGameTest {
protected:
    std::filesystem::path Resources() const override { return testsupport::RepoResources(); }
};

TEST_F(WorldUnlockTest, StarsReachingTheThresholdOpenTheNextWorld) {
    // 27 stars on nine levels; three more make the 30 that open world 2.
    engine->protectedPrefs().SetEncryption(true);
    LevelController::SetUnlockLevel(1, 10);
    for (int l = 1; l <= 9; ++l) LevelController::SetNumStar(1, l, 3);
    ASSERT_EQ(Quenby::Utils::CalculateTotalStar(), 27);
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 10);
    EXPECT_EQ(Panel().nextWorldTxt->GetText(), "");
    mc->ShowEndGame(false, true);
    EXPECT_EQ(LevelController::GetUnlockWorld(), 2);
    EXPECT_EQ(Panel().starTotalTxt->GetText(), "30");
    EXPECT_EQ(Panel().nextWorldTxt->GetText(), "再得 30 颗星开放「大师」");
}

// Classic difficulty has no top: past the last badge the last one is shown with the number on it.
TEST_F(EndGameTest, DifficultyPastTheLastBadgeShowsTheLastWithItsNumber) {
    struct Case {
        int diff;
        int badge;
        bool number;
    };
    for (const Case& c : {Case{1, 0, false}, Case{4, 3, false}, Case{5, 3, true}, Case{23, 3, true}}) {
        SCOPED_TRACE("difficulty " + std::to_string(c.diff));
        StartGame(GameMode::CLASSIC_MODE);
        const auto& pictures = GameSprites::instance->difficultySprites;
        ASSERT_EQ(pictures.size(), 4u);
        mc->currDiff = c.diff;
        mc->ShowEndGame(true, false);
        EXPECT_EQ(Panel().diffImg->GetPicture(), pictures[static_cast<std::size_t>(c.badge)]);
        EXPECT_EQ(Panel().diffNumber->ActiveSelf(), c.number);
        if (c.number) {
            EXPECT_EQ(Panel().diffNumber->GetComponent<platform::Text>()->GetText(), std::to_string(c.diff));
        }
    }
}

TEST_F(EndGameTest, AGameEndsOnce) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 3);
    mc->ShowEndGame(false, true);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat", "pat"}));
    mc->ShowEndGame(false, false);
    EXPECT_TRUE(Ads().empty());
    EXPECT_EQ(Panel().statusTxt->GetText(), "过关");
    EXPECT_EQ(CountSound("EndGame"), 1u);
}

}  // namespace
