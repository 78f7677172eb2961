// The ad configuration: records loaded from a channel folder, the SDK's units
// initialised once each through the bridge, and the key templates.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/AdDataAsset.h"
#include "ads/ZorEditorTools.h"
#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using platform::JavaArg;
using platform::JavaCall;
using ZorType::Channel;
using ZorType::InitAdType;
using ZorType::ShowAdType;

// A resources folder the test fills with records, an engine whose Java side
// records every call the SDK would receive, and the scheduler started on it.
class AdConfigTest : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    // Writes Ad/Init/<channel>/<name>.json; "type" is filled in.
    void Record(const std::string& channel, const std::string& name, json record) {
        record["type"] = "AdData";
        const auto folder = dir.Path() / "res" / "Ad" / "Init" / channel;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".json")) << record.dump(2);
    }

    ZorMoxaAdManager& Start(Channel channel, const std::filesystem::path& resources = {}) {
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        opts.resourcesDir = resources.empty() ? dir.Path() / "res" : resources;
        platform::Services s = platform::MakeServices(opts);
        auto java = std::make_unique<platform::RecordingJavaBridge>();
        recorder = java.get();
        s.java = std::move(java);
        engine = std::make_unique<platform::Engine>(std::move(s));
        ZorInit::AdManageInit(*engine, channel);
        EXPECT_NE(ZorMoxaAdManager::instance, nullptr);
        return *ZorMoxaAdManager::instance;
    }

    const std::vector<JavaCall>& Calls() const { return recorder->Calls(); }
    std::vector<std::string> Keys(const ZorMoxaAdManager& m) const {
        std::vector<std::string> keys;
        for (const auto& t : m.showAdList) keys.push_back(t->key + (t->isClose ? "(close)" : ""));
        return keys;
    }
    bool Logged(const std::string& line) const {
        const auto& lines = engine->log().Recent();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    testsupport::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::RecordingJavaBridge* recorder = nullptr;
};

TEST_F(AdConfigTest, SharedAdIdAndKindIsInitialisedOnceAndSharesTheSlot) {
    Record("OPPO", "a_home",
           {{"kind", "OPPOData"},
            {"adType", "initNativeBanner"},
            {"showKey", "ban"},
            {"adId", "u1"},
            {"param", 1101},
            {"limit", 3}});
    Record("OPPO", "b_level",
           {{"kind", "OPPOData"},
            {"adType", "initNativeBanner"},
            {"showKey", "ban_sel"},
            {"adId", "u1"},
            {"param", 1999}});
    Record("OPPO", "c_derived",
           {{"kind", "OPPOData"}, {"adType", "initNativeBanner"}, {"showKey", "ban_play"}, {"adId", "u1"}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);

    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"initWaterFallBannerAd", {"u1", "", 1101, 3}}}));
    for (const char* key : {"ban", "ban_sel", "ban_play"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(m.SearchAdParam(key));
        EXPECT_EQ(m.SearchAdParam(key)->param, 1101);
    }
    ASSERT_EQ(m.adParam.size(), 3u);
    EXPECT_EQ(m.adParam[2].param, 1101);
    EXPECT_EQ(m.adInitPool.at("u1").param, 1101);
}

TEST_F(AdConfigTest, SameAdIdWithAnotherKindIsInitialisedAgain) {
    Record("VIVO", "1",
           {{"kind", "VIVOData"},
            {"adType", "initBanner"},
            {"showKey", "k1"},
            {"adId", "u"},
            {"openId", "media"},
            {"param", 11}});
    Record("VIVO", "2",
           {{"kind", "VIVOData"},
            {"adType", "initInterstitialAd"},
            {"showKey", "k2"},
            {"adId", "u"},
            {"openId", "media"},
            {"param", 12}});
    Record("VIVO", "3",
           {{"kind", "VIVOData"},
            {"adType", "initBanner"},
            {"showKey", "k3"},
            {"adId", "u"},
            {"openId", "media"},
            {"param", 13}});
    ZorMoxaAdManager& m = Start(Channel::VIVO);

    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"initBanner", {"u", "media", 11, -1}},
                                              {"initInterstitialAd", {"u", "media", 12, -1}},
                                              {"initBanner", {"u", "media", 13, -1}}}));
    EXPECT_EQ(m.adInitPool.at("u").param, 13);
    EXPECT_EQ(m.adInitPool.at("u").adType, InitAdType::initBanner);
    EXPECT_EQ(m.SearchAdParam("k3")->param, 13);
}

// Every kind reaches its bridge operation with adId, the second argument, slot and limit.
TEST_F(AdConfigTest, EachKindInitialisesThroughItsBridgeOperation) {
    struct Case {
        const char* adType;
        int param;
        JavaCall call;
    };
    const std::vector<Case> cases = {
        {"initBanner", 1, {"initBanner", {"id", "open", 1, 2}}},
        {"initInterstitialAd", 2, {"initInterstitialAd", {"id", "open", 2, 2}}},
        {"initInterstitialVideoAd", 3, {"initInterstitialAd", {"id", "open", 3, 2}}},
        {"initNativeBanner", 4, {"initWaterFallBannerAd", {"id", "", 4, 2}}},
        {"initNativeBannerTemplate", 5, {"initWaterFallBannerAd", {"id", "", 5, 2}}},
        {"initNativeInterstitialAd", 6, {"initWaterFallInterstitialAd", {"id", "", 6, 2}}},
        {"initNativeInterstitialTemplate", 7, {"initWaterFallInterstitialAd", {"id", "", 7, 2}}},
        {"initRewardVideo", 8, {"initWaterFallRewardAd", {"id", "", 8, 2}}},
        {"initNativePatch", 9, {"initWaterFallPatchAd", {"id", "", 9, 2}}},
        {"initNativePatch", 2082, {"initWaterFallFloatIconAd", {"id", "", 2082, 2}}},
        {"initIcon", 10, {"initSpecAd", {"id", "open", 10, 2}}},
        {"initFullVideo", 11, {"initFullVideo", {"id", "open", 11, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.adType) + " " + std::to_string(c.param));
        std::filesystem::remove_all(dir.Path() / "res");
        Record("HUAWEI", "unit",
               {{"kind", "HWData"},
                {"adType", c.adType},
                {"showKey", "k"},
                {"adId", "id"},
                {"openId", "open"},
                {"param", c.param},
                {"limit", 2}});
        Start(Channel::HUAWEI);
        EXPECT_EQ(Calls(), std::vector<JavaCall>{c.call});
        engine.reset();
    }
}

TEST_F(AdConfigTest, ARecordWithBothKeysGivesItsCloseTemplateFirst) {
    Record("OPPO", "1_patch",
           {{"kind", "OPPOData"},
            {"adType", "initNativePatch"},
            {"showKey", "pat"},
            {"closeKey", "cpat"},
            {"adId", "p"},
            {"param", 1301},
            {"isDealyTime", true},
            {"delayTime", 2}});
    Record("OPPO", "2_none", {{"kind", "OPPOData"}, {"adType", "initBanner"}, {"adId", "lonely"}, {"param", 5}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);

    EXPECT_EQ(Keys(m), (std::vector<std::string>{"cpat(close)", "pat"}));
    EXPECT_EQ(m.showAdList[0]->showAdType, ShowAdType::closeNativePatch);
    EXPECT_EQ(m.showAdList[1]->showAdType, ShowAdType::showNativePatch);
    // Both carry the record's rules and slot.
    for (const auto& t : m.showAdList) {
        EXPECT_EQ(t->param, 1301);
        EXPECT_TRUE(t->isDealyTime);
        EXPECT_EQ(t->delayTime, 2);
    }
    // A record with neither key is initialised but unreachable.
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(AdConfigTest, CloseKeyOnAKindWithoutCloseActionShows) {
    const std::vector<std::pair<const char*, ShowAdType>> cases = {
        {"initInterstitialAd", ShowAdType::showInterstitialAd},
        {"initRewardVideo", ShowAdType::showRewardVideo},
        {"initIcon", ShowAdType::showIcon},
        {"initFullVideo", ShowAdType::showFullVideo},
        {"initInterstitialVideoAd", ShowAdType::showInterstitialVideoAd},
        {"initNativeInterstitialAd", ShowAdType::showNativeInterstitialAd},
        {"initNativeInterstitialTemplate", ShowAdType::showNativeInterstitialTemplate},
    };
    int n = 0;
    for (const auto& [adType, action] : cases) {
        // Appending, not operator+ on a literal: GCC 12 at -O3 reports a false -Wrestrict there.
        std::string name = "r";
        name += std::to_string(++n);
        Record("P_233", name,
               {{"kind", "P_233Data"},
                {"adType", adType},
                {"closeKey", std::string("c_") + adType},
                {"adId", std::string("id_") + adType},
                {"param", n}});
    }
    ZorMoxaAdManager& m = Start(Channel::P_233);
    for (const auto& [adType, action] : cases) {
        SCOPED_TRACE(adType);
        const auto close = m.SearchAdParam(std::string("c_") + adType);
        ASSERT_TRUE(close);
        EXPECT_TRUE(close->isClose);
        EXPECT_EQ(close->showAdType, action);
    }
}

TEST_F(AdConfigTest, GetTyepAnswersShowBannerForAnUnknownKind) {
    const auto unknown = static_cast<InitAdType>(42);
    EXPECT_EQ(ZorEditorTools::GetTyep(unknown, 1), ShowAdType::showBanner);
    EXPECT_EQ(ZorEditorTools::GetTyep(unknown, 0), ShowAdType::showBanner);
    // Any type but 1 asks for the close action.
    EXPECT_EQ(ZorEditorTools::GetTyep(InitAdType::initNativeBannerTemplate, 7), ShowAdType::closeNativeBannerTemplate);
}

TEST_F(AdConfigTest, ClosingARefreshingUnitStopsItsRefresh) {
    Record("TOPON", "1_refreshing",
           {{"kind", "TOPONData"},
            {"adType", "initNativeBannerTemplate"},
            {"showKey", "pat"},
            {"closeKey", "cpat"},
            {"adId", "t"},
            {"param", 5301},
            {"isRefresh", true},
            {"refreshTime", 30},
            {"isRemoveKey", true},
            {"removeKey", "flo"}});
    Record("TOPON", "2_still",
           {{"kind", "TOPONData"},
            {"adType", "initNativePatch"},
            {"showKey", "flo"},
            {"closeKey", "cflo"},
            {"adId", "f"},
            {"param", 2082},
            {"isRemoveKey", true},
            {"removeKey", "ban"}});
    ZorMoxaAdManager& m = Start(Channel::TOPON);

    const auto cpat = m.SearchAdParam("cpat");
    EXPECT_TRUE(cpat->isRemoveKey);
    EXPECT_EQ(cpat->removeKey, "pat");
    // The show template keeps what the record says.
    EXPECT_TRUE(m.SearchAdParam("pat")->isRemoveKey);
    EXPECT_EQ(m.SearchAdParam("pat")->removeKey, "flo");
    // A unit that does not refresh: its close template keeps the record's removal too.
    EXPECT_EQ(m.SearchAdParam("cflo")->removeKey, "ban");
}

TEST_F(AdConfigTest, BothTemplatesCarryEveryRuleOfTheirRecord) {
    // Every rule away from its default (refresh off, so the close template keeps the removal).
    Record("VIVO", "ruled", {{"kind", "VIVOData"},   {"adType", "initNativeBanner"},
                             {"showKey", "ban"},     {"closeKey", "cban"},
                             {"adId", "r"},          {"isFirst", false},
                             {"isInterval", true},   {"interval", 2},
                             {"stopInterval", true}, {"param", 4101},
                             {"isPause", true},      {"isCD", true},
                             {"CDTime", 9},          {"stopCDTime", true},
                             {"isDealyTime", true},  {"delayTime", 3},
                             {"refreshTime", 40},    {"isRemoveKey", true},
                             {"removeKey", "flo"},   {"isBannerRefreshForScene", true},
                             {"sceneName", "Play"}});
    ZorMoxaAdManager& m = Start(Channel::VIVO);

    ZorAdRules want;
    want.isFirst = false;
    want.isInterval = true;
    want.interval = 2;
    want.stopInterval = true;
    want.param = 4101;
    want.isPause = true;
    want.isCD = true;
    want.CDTime = 9;
    want.stopCDTime = true;
    want.isDealyTime = true;
    want.delayTime = 3;
    want.refreshTime = 40;
    want.isRemoveKey = true;
    want.removeKey = "flo";
    want.isBannerRefreshForScene = true;
    want.sceneName = "Play";
    for (const char* key : {"ban", "cban"}) {
        SCOPED_TRACE(key);
        const auto found = m.SearchAdParam(key);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(static_cast<const ZorAdRules&>(*found), want);
    }
}

TEST_F(AdConfigTest, SceneBannersAreTheShowTemplatesThatAskForThem) {
    Record("XIAOMI", "1_home",
           {{"kind", "XMData"},
            {"adType", "initNativeBanner"},
            {"showKey", "ban"},
            {"closeKey", "cban"},
            {"adId", "b"},
            {"param", 3101},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Home"}});
    Record("XIAOMI", "2_plain",
           {{"kind", "XMData"},
            {"adType", "initBanner"},
            {"showKey", "ban2"},
            {"adId", "b2"},
            {"param", 3102},
            {"sceneName", "Play"}});
    Record("XIAOMI", "3_play",
           {{"kind", "XMData"},
            {"adType", "initBanner"},
            {"showKey", "ban_play"},
            {"adId", "b3"},
            {"param", 3103},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Play"}});
    ZorMoxaAdManager& m = Start(Channel::XIAOMI);

    ASSERT_EQ(m.sceneBanners.size(), 2u);
    EXPECT_EQ(m.sceneBanners[0]->key, "ban");
    EXPECT_EQ(m.sceneBanners[0]->sceneName, "Home");
    EXPECT_EQ(m.sceneBanners[1]->key, "ban_play");
    // The very templates of showAdList, not copies.
    for (const auto& banner : m.sceneBanners) {
        EXPECT_NE(std::find(m.showAdList.begin(), m.showAdList.end(), banner), m.showAdList.end());
    }
}

TEST_F(AdConfigTest, SearchAdParamHandsOutCopiesOfTheFirstTemplate) {
    Record("P_4399", "1",
           {{"kind", "P_4399Data"},
            {"adType", "initInterstitialAd"},
            {"showKey", "pau"},
            {"adId", "a"},
            {"param", 7201},
            {"isFirst", false},
            {"isInterval", true},
            {"interval", 2}});
    Record("P_4399", "2",
           {{"kind", "P_4399Data"}, {"adType", "initRewardVideo"}, {"showKey", "pau"}, {"adId", "b"}, {"param", 7202}});
    ZorMoxaAdManager& m = Start(Channel::P_4399);

    auto copy = m.SearchAdParam("pau");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->param, 7201);
    EXPECT_EQ(copy->showAdType, ShowAdType::showInterstitialAd);
    copy->isFirst = true;
    copy->isInterval = false;
    copy->interval = 0;
    EXPECT_FALSE(m.SearchAdParam("pau")->isFirst);
    EXPECT_TRUE(m.SearchAdParam("pau")->isInterval);
    EXPECT_EQ(m.SearchAdParam("pau")->interval, 2);
    EXPECT_FALSE(m.SearchAdParam("PAU"));
    EXPECT_FALSE(m.SearchAdParam("nat"));
}

TEST_F(AdConfigTest, ARecordWithoutAdIdIsReportedAndLeftOut) {
    Record("OPPO", "1",
           {{"kind", "OPPOData"}, {"adType", "initRewardVideo"}, {"showKey", "video"}, {"adId", ""}, {"param", 1401}});
    Record(
        "OPPO", "2",
        {{"kind", "OPPOData"}, {"adType", "initRewardVideo"}, {"showKey", "video2"}, {"adId", "v"}, {"param", 1402}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    m.isLog = true;
    m.ShowLog("check");

    // The settings asset is absent here, so logging starts off: the load is silent.
    EXPECT_FALSE(Logged("zor:::error adid is null"));
    EXPECT_TRUE(Logged("zor:::check"));
    EXPECT_EQ(Calls(), (std::vector<JavaCall>{{"initWaterFallRewardAd", {"v", "", 1402, -1}}}));
    EXPECT_FALSE(m.SearchAdParam("video"));
    EXPECT_TRUE(m.SearchAdParam("video2"));
}

TEST_F(AdConfigTest, TheLoadLogsTheChannelAndMissingAdIdsWhenLoggingIsOn) {
    const auto ad = dir.Path() / "res" / "Ad";
    std::filesystem::create_directories(ad);
    std::ofstream(ad / "ZorMoxaAdEditor.json")
        << R"({"type":"ZorMoxaAdEditor","channel":"HUAWEI","isRefresh":true,"setBannerIntervalTime":12,"isLog":true})";
    Record("HUAWEI", "1", {{"kind", "HWData"}, {"adType", "initBanner"}, {"showKey", "ban"}, {"param", 4101}});
    ZorMoxaAdManager& m = Start(Channel::HUAWEI);

    EXPECT_TRUE(Logged("zor:::current channel:HUAWEI"));
    EXPECT_TRUE(Logged("zor:::error adid is null"));
    EXPECT_TRUE(m.adEditor.isRefresh);
    EXPECT_FLOAT_EQ(m.adEditor.setBannerIntervalTime, 12.0f);
}

TEST_F(AdConfigTest, AnEmptyOrMissingChannelFolderGivesNothing) {
    ZorMoxaAdManager& m = Start(Channel::VIVO);
    EXPECT_TRUE(m.adParam.empty());
    EXPECT_TRUE(m.showAdList.empty());
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(m.SearchAdParam("pau"));
}

TEST_F(AdConfigTest, TheLaunchChannelWinsOverTheSettings) {
    const auto ad = dir.Path() / "res" / "Ad";
    std::filesystem::create_directories(ad);
    std::ofstream(ad / "ZorMoxaAdEditor.json") << R"({"type":"ZorMoxaAdEditor","channel":"OPPO"})";
    Record("OPPO", "1",
           {{"kind", "OPPOData"}, {"adType", "initBanner"}, {"showKey", "o"}, {"adId", "o"}, {"param", 1}});
    Record("NONE", "1", {{"kind", "AdData"}, {"adType", "initBanner"}, {"showKey", "n"}, {"adId", "n"}, {"param", 9}});

    EXPECT_EQ(Start(Channel::NONE).channel, Channel::NONE);
    EXPECT_TRUE(ZorMoxaAdManager::instance->SearchAdParam("n"));
    EXPECT_FALSE(ZorMoxaAdManager::instance->SearchAdParam("o"));
    engine.reset();

    // Without a launch channel the settings asset decides.
    platform::BootOptions opts;
    opts.echoLog = false;
    opts.resourcesDir = dir.Path() / "res";
    engine = std::make_unique<platform::Engine>(platform::MakeServices(opts));
    ZorInit::AdManageInit(*engine);
    EXPECT_EQ(ZorMoxaAdManager::instance->channel, Channel::OPPO);
    EXPECT_TRUE(ZorMoxaAdManager::instance->SearchAdParam("o"));
}

// The shipped data: the desktop settings name NONE, and every channel folder
// loads with a template for every key the game requests.
TEST_F(AdConfigTest, EveryShippedChannelLoads) {
    const auto resources = testsupport::RepoResources();
    {
        platform::Log log(false);
        const platform::Resources res(resources, log);
        EXPECT_EQ(ZorMoxaAdEditor::Load(res, log).channel, Channel::NONE);
        EXPECT_TRUE(log.Recent().empty()) << log.Recent().front();
    }
    const std::set<std::string> initMethods = {"initBanner",
                                               "initInterstitialAd",
                                               "initWaterFallBannerAd",
                                               "initWaterFallInterstitialAd",
                                               "initWaterFallRewardAd",
                                               "initWaterFallPatchAd",
                                               "initWaterFallFloatIconAd",
                                               "initSpecAd",
                                               "initFullVideo"};
    for (int c = 0; c <= static_cast<int>(Channel::P_4399); ++c) {
        const auto channel = static_cast<Channel>(c);
        SCOPED_TRACE(ZorType::ChannelName(channel));
        ZorMoxaAdManager& m = Start(channel, resources);
        EXPECT_FALSE(m.adParam.empty());
        for (const char* key : {"flo", "ban", "pau", "nat", "cpat", "pat", "video", "ins2"}) {
            SCOPED_TRACE(key);
            const auto t = m.SearchAdParam(key);
            ASSERT_TRUE(t);
            EXPECT_NE(t->param, 0);
        }
        EXPECT_EQ(m.SearchAdParam("video")->showAdType, ShowAdType::showRewardVideo);
        EXPECT_TRUE(m.SearchAdParam("cpat")->isClose);
        EXPECT_EQ(m.sceneBanners.size(), 3u);
        // One initialisation per distinct unit, each through a known method.
        std::set<std::pair<std::string, InitAdType>> units;
        for (const auto& ad : m.adParam) units.insert({ad.adId, ad.adType});
        EXPECT_EQ(Calls().size(), units.size());
        for (const auto& call : Calls()) EXPECT_TRUE(initMethods.count(call.method)) << call.method;
        // The loader had nothing to complain about.
        for (const auto& line : engine->log().Recent()) {
            EXPECT_EQ(line.rfind("AdData", 0), std::string::npos) << line;
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
        engine.reset();
    }
}

}  // namespace
