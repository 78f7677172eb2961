// The home screen: the mode picker and the classic difficulty picker, read
// from and written to the store, and Play opening the chosen mode's screen.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorMoxaAdManager.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "progress/ConfigController.h"
#include "progress/Utils.h"
#include "screens/GameMode.h"
#include "screens/HomeController.h"
#include "screens/MenuWidgets.h"
#include "screens/ScreenArt.h"
#include "screens/ScreensFixture.h"

namespace {

using Strings = std::vector<std::string>;
using ZorType::Channel;

class HomeScreen : public screenstest::ScreensTest {
protected:
    screens::GameMode& Picker() { return Get<screens::GameMode>("homeScreen"); }
    bool Shown(const std::string& name) { return Node(name).ActiveInHierarchy(); }
    bool ShowsDifficulty(int d) {
        return Get<platform::Image>("difficultyImage").GetPicture() == screens::art::DifficultyBadge(d);
    }
};

TEST_F(HomeScreen, FirstRunChoosesClassicAtDifficultyOneAndPlayGoesStraightToTheBoard) {
    engine->LoadScene(0);
    Frames(2);
    EXPECT_EQ(Ads(), Strings({"flo"}));
    EXPECT_EQ(ZorMoxaAdManager::instance->ShowBannerAble(), std::make_pair(std::string("ban"), true));
    EXPECT_NE(HomeController::instance, nullptr);

    EXPECT_TRUE(Shown("classicBtnSelected"));
    EXPECT_FALSE(Shown("challengeBtnSelected"));
    EXPECT_EQ(Picker().diff, 1);
    EXPECT_TRUE(ShowsDifficulty(1));
    EXPECT_EQ(Get<platform::Text>("difficultyName").GetText(), "简单");
    EXPECT_FLOAT_EQ(Get<platform::Group>("difficulty").GetAlpha(), 1.0f);
    // Opening the screen writes the mode it shows.
    EXPECT_TRUE(engine->protectedPrefs().HasKey("game_mode"));
    EXPECT_EQ(Stored("game_mode"), 0);
    EXPECT_EQ(Get<platform::Text>("classicBtnDetail").GetText(), "最高分 0");
    EXPECT_EQ(Get<platform::Text>("challengeBtnDetail").GetText(), "星星 0/144");

    Tap("playBtn");
    EXPECT_EQ(Ads(), Strings({"pau"}));
    EXPECT_EQ(Scene(), 2);
}

TEST_F(HomeScreen, ChallengeDimsTheDifficultyWhoseArrowsStopAndPlayOpensTheLevelSelection) {
    Open(SceneId::Home);
    Tap("challengeBtn");
    EXPECT_EQ(Ads(), Strings({"nat"}));
    EXPECT_EQ(Stored("game_mode"), 1);
    EXPECT_FALSE(Shown("classicBtnSelected"));
    EXPECT_TRUE(Shown("challengeBtnSelected"));
    EXPECT_FLOAT_EQ(Get<platform::Group>("difficulty").GetAlpha(), 0.5f);

    Tap("nextBtn");
    Picker().OnNextClick();  // even when reached without a touch
    EXPECT_EQ(Picker().diff, 1);
    EXPECT_EQ(Quenby::Utils::GetDifficulty(), 1);
    EXPECT_TRUE(ShowsDifficulty(1));

    Tap("playBtn");
    EXPECT_EQ(Scene(), 1);
}

TEST_F(HomeScreen, DifficultyArrowsStopAtOneAndFourAndStoreEveryStep) {
    Open(SceneId::Home);
    Tap("prevBtn");
    EXPECT_EQ(Picker().diff, 1);
    for (int expected : {2, 3, 4, 4}) {
        Tap("nextBtn");
        EXPECT_EQ(Picker().diff, expected);
        EXPECT_EQ(Stored("difficulty_index"), expected);
        EXPECT_TRUE(ShowsDifficulty(expected));
    }
    EXPECT_EQ(Get<platform::Text>("difficultyName").GetText(), "疯狂");
    for (int expected : {3, 2, 1, 1}) {
        Tap("prevBtn");
        EXPECT_EQ(Picker().diff, expected);
        EXPECT_EQ(Stored("difficulty_index"), expected);
    }
    // Back to classic: the picker is bright and its arrows work again.
    Tap("challengeBtn");
    Tap("classicBtn");
    EXPECT_FLOAT_EQ(Get<platform::Group>("difficulty").GetAlpha(), 1.0f);
    Tap("nextBtn");
    EXPECT_EQ(Picker().diff, 2);
}

TEST_F(HomeScreen, TheDifficultyArrowsLookDisabledAtTheirEnds) {
    Open(SceneId::Home);
    struct Expect {
        int diff;
        bool prev, next;
    };
    for (const Expect& e :
         {Expect{1, false, true}, Expect{2, true, true}, Expect{3, true, true}, Expect{4, true, false}}) {
        SCOPED_TRACE(e.diff);
        EXPECT_EQ(Picker().diff, e.diff);
        for (const auto& [name, enabled] : {std::pair{"prevBtn", e.prev}, std::pair{"nextBtn", e.next}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(screens::ArrowEnabled(&Node(name)), enabled);
            EXPECT_EQ(Get<platform::Image>(name).GetColor() == platform::Color::White(), enabled);
        }
        Tap("nextBtn");
    }
    // Back down from 疯狂 the right arrow is live again.
    Tap("prevBtn");
    EXPECT_TRUE(screens::ArrowEnabled(&Node("nextBtn")));
    EXPECT_EQ(engine->Inspect()["home"]["prevEnabled"], true);
}

TEST_F(HomeScreen, ReturningHomeRestoresBothPickersFromTheStore) {
    Quenby::Utils::SetGameMode(1);
    Quenby::Utils::SetDifficulty(3);
    Quenby::Utils::SetHighScore(1250);
    Open(SceneId::Home);
    EXPECT_TRUE(Shown("challengeBtnSelected"));
    EXPECT_FALSE(Shown("classicBtnSelected"));
    EXPECT_EQ(Picker().diff, 3);
    EXPECT_TRUE(ShowsDifficulty(3));
    EXPECT_FLOAT_EQ(Get<platform::Group>("difficulty").GetAlpha(), 0.5f);
    EXPECT_EQ(Get<platform::Text>("classicBtnDetail").GetText(), "最高分 1250");

    Tap("playBtn");
    EXPECT_EQ(Scene(), 1);
    Open(SceneId::Home);
    EXPECT_TRUE(Shown("challengeBtnSelected"));
    EXPECT_EQ(Picker().diff, 3);
}

// The store holds any number; the picker has four pictures.
TEST_F(HomeScreen, AStoredDifficultyOutsideThePicturesShowsTheNearestOne) {
    const struct { int stored, shown; } cases[] = {{0, 1}, {-3, 1}, {9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Quenby::Utils::SetDifficulty(c.stored);
        Open(SceneId::Home);
        EXPECT_EQ(Picker().diff, c.shown);
        EXPECT_TRUE(ShowsDifficulty(c.shown));
    }
    Tap("nextBtn");
    EXPECT_EQ(Picker().diff, 4);
}

// The social button is there only when the running channel's configuration
// has an address for it; the shipped configuration has none anywhere.
TEST_F(HomeScreen, TheSocialButtonShowsOnlyWhereTheChannelHasAPageAndOpensIt) {
    Open(SceneId::Home);
    EXPECT_FALSE(Shown("facebookBtn"));
    ASSERT_NE(ConfigController::instance, nullptr);
    GameConfig& config = ConfigController::instance->config;

    struct Case {
        const char* name;
        std::map<std::string, std::string> links;
        std::string facebookPage;
        Channel channel;
        std::string opens;  // "" for a hidden button
    };
    const Case cases[] = {
        {"this channel's page", {{"OPPO", "https://weibo.example/b"}}, "", Channel::OPPO, "https://weibo.example/b"},
        {"another channel's page only", {{"OPPO", "https://weibo.example/b"}}, "", Channel::VIVO, ""},
        {"emptied for this channel", {{"VIVO", ""}}, "BrickfallGame", Channel::VIVO, ""},
        {"the Facebook page elsewhere",
         {{"VIVO", ""}},
         "BrickfallGame",
         Channel::NONE,
         "fb://facewebmodal/f?href=https://www.facebook.com/BrickfallGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.socialLinks = c.links;
        config.facebookPageID = c.facebookPage;
        ZorMoxaAdManager::instance->channel = c.channel;
        Open(SceneId::Home);
        EXPECT_EQ(Shown("facebookBtn"), !c.opens.empty());
        if (c.opens.empty()) continue;
        Tap("facebookBtn");
        EXPECT_TRUE(engine->log().Contains("open link " + c.opens));
        EXPECT_EQ(Scene(), 0);
    }
}

}  // namespace
