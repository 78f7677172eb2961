// The driver's view of a game: the continue and timer members and the end panel.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/automation/Driver.h"
#include "play/PlayFixture.h"

namespace {

using nlohmann::json;
using playtest::PlayTest;

class DriverGameTest : public PlayTest {
protected:
    json Ask(platform::automation::Driver& driver, const json& cmd) { return json::parse(driver.Handle(cmd.dump())); }
};

TEST_F(DriverGameTest, GameSectionShowsTheContinueTimerAndEndPanel) {
    StartGame(GameMode::CLASSIC_MODE);
    platform::automation::Driver driver(*engine, {});
    json game = Ask(driver, {{"cmd", "state"}})["game"];
    EXPECT_EQ(game["continueCount"], 0);
    EXPECT_EQ(game["timeUp"], false);
    EXPECT_EQ(game["warningTime"], false);
    EXPECT_EQ(game["continueOffered"], false);
    EXPECT_EQ(game["endPanel"]["shown"], false);

    mc->continuePanel->SetActive(true);
    EXPECT_EQ(Ask(driver, {{"cmd", "state"}})["game"]["continueOffered"], true);
    mc->totalScore = 7;
    ASSERT_EQ(Ask(driver, {{"cmd", "click"}, {"node", "giveUpBtn"}})["ok"], true);
    Ask(driver, {{"cmd", "frames"}, {"n", 3}});
    game = Ask(driver, {{"cmd", "state"}})["game"];
    EXPECT_EQ(game["state"], "ENDGAME");
    const json& panel = game["endPanel"];
    EXPECT_EQ(panel["shown"], true);
    EXPECT_EQ(panel["status"], "gameover");
    EXPECT_EQ(panel["visible"], json({"highScoreObj", "replayBtn", "backBtn"}));
    EXPECT_EQ(panel["texts"]["statusTxt"], "游戏结束");
    EXPECT_EQ(panel["texts"]["scoreTxt"], "7");
    EXPECT_EQ(panel["texts"]["highScoreTxt"], "7");
    EXPECT_EQ(panel["texts"]["timeTypeTxt"], "时间");
    EXPECT_EQ(panel["difficultyPicture"], 0);
}

}  // namespace
