// The game's ad touchpoints on the real screens: the start-up hook, the home
// screen's requests, the rewarded video's coins, the automatic interstitial's
// pause and the shop.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/AutoInsertAd.h"
#include "ads/RewardedVideoButton.h"
#include "ads/ShopDialog.h"
#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "app/SceneRegistry.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/MainController.h"
#include "progress/CurrencyController.h"
#include "progress/GameMode.h"
#include "progress/Utils.h"
#include "ui/AdSpace.h"
#include "ui/DialogController.h"
#include "ui/SceneId.h"
#include "ui/Toast.h"

namespace {

using platform::Node;
using ZorType::Channel;

class TouchpointTest : public adtest::AdFixture {
protected:
    ZorMoxaAdManager& Boot(Channel channel) {
        ZorMoxaAdManager& m = Start(channel, true, testsupport::RepoResources());
        RegisterGameScenes(*engine);
        return m;
    }
    void Load(SceneId scene) {
        engine->LoadScene(static_cast<int>(scene));
        Frames(2);
    }
};

TEST_F(TouchpointTest, TheSchedulerIsMadeOnceBeforeTheFirstScene) {
    ZorMoxaAdManager& m = Boot(Channel::NONE);
    ZorInit::AdManageInit(*engine, Channel::OPPO);
    EXPECT_EQ(ZorMoxaAdManager::instance, &m);
    EXPECT_EQ(m.channel, Channel::NONE);
    int managers = 0;
    for (const auto& child : engine->PersistentRoot().Children()) managers += child->Name() == "ZorMoxaAdMananger";
    EXPECT_EQ(managers, 1);
    ASSERT_NE(AutoInsertAd::instance, nullptr);
}

TEST_F(TouchpointTest, TheHomeScreensSceneBannerShowsWhenItLoads) {
    ZorMoxaAdManager& m = Boot(Channel::OPPO);
    Load(SceneId::Home);
    ASSERT_TRUE(m.bannerParam.has_value());
    EXPECT_EQ(m.bannerParam->key, "ban");
    EXPECT_EQ(m.ShowBannerAble(), (std::pair<std::string, bool>{"ban", true}));
}

// A platform that allows no banner on the play screen: the home's banner closes
// as play begins, the play screen's own is not shown, and the band goes back to
// the layout; home shows its banner again. The shipped OPPO rules allow one.
TEST_F(TouchpointTest, WhereThePlatformForbidsABannerInPlayTheHomeBannerClosesForPlay) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "shipped rules" : "no banner on the play screen");
        adtest::AdFixture::TearDown();
        const std::filesystem::path res = dir.Path() / (allowed ? "shipped" : "forbids");
        std::filesystem::copy(testsupport::RepoResources(), res, std::filesystem::copy_options::recursive);
        if (!allowed) {
            std::ofstream(res / "Ad" / "Init" / "OPPO" / "review_rules.json")
                << R"({"type": "ReviewRules", "platform": "a test platform", "bannerBottomCentre": true,
                       "bannerOnPlay": false, "firstInterstitialAfter": 30, "interstitialGap": 60,
                       "closeWithin": 3, "videoMark": true, "rewardConfirmed": true, "videoFailMessage": true})";
        }
        ZorMoxaAdManager& m = Start(Channel::OPPO, true, res);
        RegisterGameScenes(*engine);
        Load(SceneId::Home);
        EXPECT_TRUE(m.bannerShown);
        EXPECT_GT(ui::SafeAreaNow(*engine).bottomBand, 0);
        NewCalls();

        Load(SceneId::Play);
        const std::vector<std::string> calls = NewCalls();
        EXPECT_EQ(m.bannerShown, allowed);
        EXPECT_EQ(Count(calls, "closeWaterFallBannerAd"), 1) << "the home's native banner closes either way";
        EXPECT_EQ(Count(calls, "showBanner"), allowed ? 1 : 0) << "the play screen's banner";
        EXPECT_EQ(ui::SafeAreaNow(*engine).bottomBand > 0, allowed);
        // The controls come down into the band the banner left.
        const platform::Node* left = engine->FindNode("leftBtn");
        ASSERT_NE(left, nullptr);
        const platform::Rect band = ui::BannerRect(engine->ViewSize(), engine->ScreenSize());
        EXPECT_EQ(left->WorldRect().y < band.y + band.h, !allowed);

        Load(SceneId::Home);
        EXPECT_TRUE(m.bannerShown) << "home shows its banner again";
    }
}

TEST_F(TouchpointTest, OnChannelNoneTheVideoButtonGrantsItsCoinsAtOnce) {
    Boot(Channel::NONE);
    Load(SceneId::Home);
    const int before = CurrencyController::GetBalance();
    engine->SceneRoot().AddChild(MakeRewardedVideoButton("videoBtn", {0.5f, 0.5f}, {0, 300}, {200, 70}));
    Frames(1);
    Click("videoBtn");
    EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
    ASSERT_NE(Toast::instance, nullptr);
    Frames(1);
    EXPECT_EQ(Toast::instance->ShownText(), "你获得了 120 宝石");
}

TEST_F(TouchpointTest, OnAChannelTheCoinsComeWithTheCompletedVideo) {
    ZorMoxaAdManager& m = Boot(Channel::OPPO);
    Load(SceneId::Home);
    const int before = CurrencyController::GetBalance();
    engine->SceneRoot().AddChild(MakeRewardedVideoButton("videoBtn", {0.5f, 0.5f}, {0, 300}, {200, 70}));
    Frames(1);
    NewCalls();
    Click("videoBtn");
    Frames(1);
    EXPECT_EQ(Count(NewCalls(), "showWaterFallRewardAd"), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    const int slot = m.SearchAdParam("video")->param;
    Sdk("onAdFailed", "140", std::to_string(slot));
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    Sdk("onAdComplete", "140", std::to_string(slot));
    EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
}

TEST_F(TouchpointTest, TheAutomaticInterstitialPausesOnlyARunningGame) {
    Boot(Channel::OPPO);
    Load(SceneId::Home);
    Sdk("onAdShow", "30", "31648");
    EXPECT_TRUE(Logged("游戏外显示自动插屏"));
    Sdk("onAdShow", "30", "1201");
    EXPECT_FALSE(Logged("游戏中显示自动插屏"));

    Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
    Load(SceneId::Play);
    MainController* mc = MainController::instance;
    ASSERT_NE(mc, nullptr);
    ASSERT_TRUE(mc->IsPlaying());
    ZorMoxaAdManager::instance->TakeRequests();
    Sdk("onAdShow", "30", "31648");
    EXPECT_TRUE(mc->IsPaused());
    EXPECT_TRUE(Logged("游戏中显示自动插屏"));
    EXPECT_TRUE(ZorMoxaAdManager::instance->TakeRequests().empty()) << "paused without asking for an ad";
    Sdk("onAdShow", "30", "31648");
    EXPECT_TRUE(Logged("游戏暂停结束等显示自动插屏"));
}

// The play screen hands its game over; once the screen is left, an
// interstitial pauses nothing, and the next game is handed over afresh.
TEST_F(TouchpointTest, TheAutomaticInterstitialForgetsAGameWhoseScreenIsGone) {
    Boot(Channel::OPPO);
    Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
    Load(SceneId::Play);
    ASSERT_NE(AutoInsertAd::instance, nullptr);
    EXPECT_TRUE(AutoInsertAd::instance->HasGame());
    Load(SceneId::Home);
    EXPECT_FALSE(AutoInsertAd::instance->HasGame());
    engine->log().Drain();
    Sdk("onAdShow", "30", "31648");
    const std::vector<std::string> lines = engine->log().Drain();
    EXPECT_EQ(Count(lines, "游戏外显示自动插屏"), 1);
    EXPECT_EQ(Count(lines, "游戏中显示自动插屏"), 0);

    Load(SceneId::Play);
    ASSERT_TRUE(MainController::instance->IsPlaying());
    Sdk("onAdShow", "30", "31648");
    EXPECT_TRUE(MainController::instance->IsPaused());
}

TEST_F(TouchpointTest, TheShopOpensFromHomeAndAsksForNat) {
    ZorMoxaAdManager& m = Boot(Channel::NONE);
    Load(SceneId::Home);
    m.TakeRequests();
    Click("shopBtn");
    ASSERT_NE(DialogController::instance, nullptr);
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
    EXPECT_EQ(m.TakeRequests(), std::vector<std::string>{"nat"});
    Frames(30);
    const int before = CurrencyController::GetBalance();
    Click("shopVideoBtn");
    EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
}

// The shop offers only what a player can get here: the video's gems, named and
// drawn as everywhere else; no pack with a price, and a purchase buys nothing.
TEST_F(TouchpointTest, TheShopOffersOnlyTheVideosGems) {
    Boot(Channel::NONE);
    Load(SceneId::Home);
    Click("shopBtn");
    Frames(30);
    auto* shop = dynamic_cast<ShopDialog*>(DialogController::instance->current);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->valueTexts.size(), 1u);
    EXPECT_EQ(shop->valueTexts.front()->GetText(), "120 宝石");

    std::vector<std::string> texts;
    const std::function<void(const Node&)> collect = [&](const Node& n) {
        if (!n.ActiveInHierarchy()) return;
        if (const auto* t = n.GetComponent<platform::Text>()) texts.push_back(t->GetText());
        for (const auto& child : n.Children()) collect(*child);
    };
    collect(shop->GetNode());
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(t.find("¥"), std::string::npos);
        EXPECT_EQ(t.find("金币"), std::string::npos);
    }
    const Node* gem = engine->FindNode("shopOfferGem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetComponent<platform::Image>()->GetPicture(),
              engine->FindNode("coinIcon")->GetComponent<platform::Image>()->GetPicture());

    const int before = CurrencyController::GetBalance();
    shop->OnBuyProduct(0);
    EXPECT_EQ(CurrencyController::GetBalance(), before) << "nothing is sold";
}

}  // namespace

TEST_F(TouchpointTest, AVideoCompletedAfterTheShopClosedStillPaysOnce) {
    ZorMoxaAdManager& m = Boot(Channel::OPPO);
    Load(SceneId::Home);
    // OPPO keeps interstitials out of the first 30 s: the first "nat" (a mode
    // choice) is swallowed and starts its minute's cool-down; after it the shop's shows.
    Click("classicBtn");
    Seconds(61, 0.5);
    Click("shopBtn");
    ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
    // The shop's native interstitial comes a second later and holds game time until it closes.
    Seconds(1.5);
    ASSERT_EQ(TimeScale(), 0.0f);
    Sdk("onAdClose", "120", std::to_string(m.SearchAdParam("nat")->param));
    Frames(30);
    // The button on screen (the dialog's template holds another, never shown).
    std::function<RewardedVideoButton*(Node&)> shown = [&](Node& n) -> RewardedVideoButton* {
        if (!n.ActiveInHierarchy()) return nullptr;
        if (auto* b = n.GetComponent<RewardedVideoButton>()) return b;
        for (const auto& child : n.Children())
            if (auto* b = shown(*child)) return b;
        return nullptr;
    };
    RewardedVideoButton* button = shown(engine->SceneRoot());
    ASSERT_NE(button, nullptr);
    const platform::ComponentHandle asked = button->Handle();
    NewCalls();
    Click("shopVideoBtn");
    Frames(1);
    ASSERT_EQ(Count(NewCalls(), "showWaterFallRewardAd"), 1);
    Click("shopCloseBtn");
    Seconds(1.0);
    ASSERT_FALSE(asked.Alive()) << "the button that asked is gone";

    const int before = CurrencyController::GetBalance();
    const std::string slot = std::to_string(m.SearchAdParam("video")->param);
    Sdk("onAdComplete", "140", slot);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
    Frames(1);
    EXPECT_EQ(Toast::instance->ShownText(), "你获得了 120 宝石");
    // A repeated report of the same video pays nothing more.
    Sdk("onAdComplete", "140", slot);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
}
