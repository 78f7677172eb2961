// Reading ad records and the settings asset from JSON: record kinds, defaults,
// mistakes, and the slot numbers given to records stored with slot 0.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/AdDataAsset.h"
#include "ads/ZorMoxaAdEditor.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using ZorType::Channel;

bool Mentions(const platform::Log& log, const std::string& fragment) { return log.Contains(fragment); }

TEST(AdDataAssetTest, MissingMembersKeepTheirDefaults) {
    platform::Log log(false);
    const auto loaded = AdDataFromJson(json{{"type", "AdData"}, {"kind", "AdData"}}, "r", &log);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->record, AdData{});
    EXPECT_EQ(loaded->record.adType, ZorType::InitAdType::initNativeBanner);
    EXPECT_EQ(loaded->record.limit, -1);
    EXPECT_TRUE(loaded->record.isFirst);
    EXPECT_FALSE(loaded->derivesSlot);
    EXPECT_TRUE(log.Recent().empty());
}

TEST(AdDataAssetTest, ChannelKindsSetTheirChannelAndTheBaseKindKeepsTheStoredOne) {
    const std::vector<std::pair<const char*, Channel>> kinds = {
        {"OPPOData", Channel::OPPO},     {"VIVOData", Channel::VIVO},   {"XMData", Channel::XIAOMI},
        {"HWData", Channel::HUAWEI},     {"TOPONData", Channel::TOPON}, {"P_233Data", Channel::P_233},
        {"P_4399Data", Channel::P_4399},
    };
    for (const auto& [kind, channel] : kinds) {
        SCOPED_TRACE(kind);
        const auto loaded = AdDataFromJson(json{{"kind", kind}, {"channel", "VIVO"}, {"param", 0}}, "r", nullptr);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->record.channel, channel);
        EXPECT_TRUE(loaded->derivesSlot);
        const auto kept = AdDataFromJson(json{{"kind", kind}, {"param", 1207}}, "r", nullptr);
        EXPECT_FALSE(kept->derivesSlot);
        EXPECT_EQ(kept->record.param, 1207);
    }
    const auto base = AdDataFromJson(json{{"kind", "AdData"}, {"channel", "VIVO"}}, "r", nullptr);
    EXPECT_EQ(base->record.channel, Channel::VIVO);
    EXPECT_EQ(base->record.param, 0);
    EXPECT_FALSE(base->derivesSlot);
}

TEST(AdDataAssetTest, EveryMemberIsRead) {
    const json value = {
        {"kind", "AdData"},
        {"channel", "TOPON"},
        {"adType", "initInterstitialVideoAd"},
        {"showKey", "s"},
        {"closeKey", "c"},
        {"openId", "o"},
        {"param", 7},
        {"limit", 4},
        {"style", "st"},
        {"adId", "a"},
        {"testAdId", "t"},
        {"isFirst", false},
        {"isInterval", true},
        {"interval", 2},
        {"stopInterval", true},
        {"isPause", true},
        {"isCD", true},
        {"CDTime", 30},
        {"stopCDTime", true},
        {"isDealyTime", true},
        {"delayTime", 3},
        {"isRefresh", true},
        {"refreshTime", 40},
        {"isRemoveKey", true},
        {"removeKey", "r"},
        {"isBannerRefreshForScene", true},
        {"sceneName", "Play"},
        {"height", "h"},
        {"width", "w"},
        {"alignAdType", "BOTTOM_CENTER"},
        {"top", "1"},
        {"left", "2"},
        {"bottom", "3"},
        {"right", "4"},
    };
    platform::Log log(false);
    const auto loaded = AdDataFromJson(value, "r", &log);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log.Recent().empty());
    AdData want;
    want.channel = Channel::TOPON;
    want.adType = ZorType::InitAdType::initInterstitialVideoAd;
    want.showKey = "s";
    want.closeKey = "c";
    want.openId = "o";
    want.param = 7;
    want.limit = 4;
    want.style = "st";
    want.adId = "a";
    want.testAdId = "t";
    want.isFirst = false;
    want.isInterval = true;
    want.interval = 2;
    want.stopInterval = true;
    want.isPause = true;
    want.isCD = true;
    want.CDTime = 30;
    want.stopCDTime = true;
    want.isDealyTime = true;
    want.delayTime = 3;
    want.isRefresh = true;
    want.refreshTime = 40;
    want.isRemoveKey = true;
    want.removeKey = "r";
    want.isBannerRefreshForScene = true;
    want.sceneName = "Play";
    want.height = "h";
    want.width = "w";
    want.alignAdType = ZorType::AlignAdType::BOTTOM_CENTER;
    want.top = "1";
    want.left = "2";
    want.bottom = "3";
    want.right = "4";
    EXPECT_EQ(loaded->record, want);
}

TEST(AdDataAssetTest, MistakesAreLoggedAndAnUnknownKindDropsTheRecord) {
    platform::Log log(false);
    const auto typo = AdDataFromJson(
        json{{"kind", "OPPOData"},
             {"isDelayTime", true},
             {"interval", "2"},
             {"param", 4294967296LL},
             {"delayTime", 18446744073709551615ULL},
             {"isCD", 1}},
        "Ad/Init/OPPO/pau", &log);
    ASSERT_TRUE(typo);
    EXPECT_FALSE(typo->record.isDealyTime);
    EXPECT_EQ(typo->record.interval, 0);
    EXPECT_EQ(typo->record.param, 0);
    EXPECT_EQ(typo->record.delayTime, 0);
    EXPECT_FALSE(typo->record.isCD);
    EXPECT_TRUE(Mentions(log, "AdData Ad/Init/OPPO/pau: unknown member \"isDelayTime\"; ignored"));
    EXPECT_TRUE(Mentions(log, "\"interval\" is not a whole number"));
    EXPECT_TRUE(Mentions(log, "\"param\" is not a whole number"));
    EXPECT_TRUE(Mentions(log, "\"delayTime\" is not a whole number"));
    EXPECT_TRUE(Mentions(log, "\"isCD\" is not true or false"));

    EXPECT_FALSE(AdDataFromJson(json{{"kind", "OppoData"}}, "k", &log));
    EXPECT_TRUE(Mentions(log, "AdData k: unknown kind \"OppoData\"; skipped"));
    EXPECT_FALSE(AdDataFromJson(json{{"kind", "AdData"}, {"adType", "initBanners"}}, "a", &log));
    EXPECT_FALSE(AdDataFromJson(json{{"kind", "AdData"}, {"adType", 2}}, "a", &log));
    EXPECT_FALSE(AdDataFromJson(json::array(), "x", &log));
}

class AdDataLoadTest : public ::testing::Test {
protected:
    void Write(const std::string& name, json record) {
        record["type"] = "AdData";
        const auto folder = dir.Path() / "Ad" / "Init" / "OPPO";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".json")) << record.dump();
    }
    std::vector<AdData> Load() {
        const platform::Resources res(dir.Path(), log);
        return LoadAdData(res, "Ad/Init/OPPO", log);
    }
    testsupport::TempDir dir;
    platform::Log log{false};
};

TEST_F(AdDataLoadTest, SlotZeroBecomesAStableDistinctNonZeroNumber) {
    constexpr int kRecords = 300;
    for (int i = 0; i < kRecords; ++i) Write("unit_" + std::to_string(i), {{"kind", "OPPOData"}, {"adId", "u"}});
    Write("z_kept", {{"kind", "OPPOData"}, {"param", 1207}});
    Write("z_base", {{"kind", "AdData"}});

    const auto first = Load();
    ASSERT_EQ(first.size(), kRecords + 2u);
    std::set<int> slots;
    for (int i = 0; i < kRecords; ++i) {
        const int slot = first[static_cast<std::size_t>(i)].param;
        EXPECT_GE(slot, kFirstDerivedSlot);
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(kRecords));
    EXPECT_EQ(first[kRecords].param, 0);         // z_base
    EXPECT_EQ(first[kRecords + 1].param, 1207);  // z_kept
    // The same folder gives the same numbers on every run.
    const auto second = Load();
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].param, second[i].param);
}

TEST_F(AdDataLoadTest, ADerivedSlotMovesPastOneTheFolderAlreadyUses) {
    const int natural = DerivedSlot("Ad/Init/OPPO/a_derived");
    Write("a_derived", {{"kind", "OPPOData"}});
    Write("b_taken", {{"kind", "OPPOData"}, {"param", natural}});
    Write("c_next", {{"kind", "OPPOData"}, {"param", natural + 1}});
    const auto records = Load();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].param, natural + 2);
    EXPECT_EQ(records[1].param, natural);
}

TEST_F(AdDataLoadTest, FilesOfAnotherTypeOrUnknownKindAreNotRecords) {
    Write("a", {{"kind", "OPPOData"}, {"param", 1}});
    Write("b", {{"kind", "Nope"}});
    const auto folder = dir.Path() / "Ad" / "Init" / "OPPO";
    std::ofstream(folder / "c.json") << R"({"type":"GameConfig"})";
    std::ofstream(folder / "d.json") << "{ not json";
    EXPECT_EQ(Load().size(), 1u);
}

TEST(ZorMoxaAdEditorTest, ReadsTheSettingsAndKeepsDefaultsForMistakes) {
    platform::Log log(false);
    const auto good = ZorMoxaAdEditor::FromJson(json{{"channel", "P_4399"},
                                                     {"isTest", true},
                                                     {"isRefresh", true},
                                                     {"setBannerIntervalTime", 12.5},
                                                     {"testAds", true},
                                                     {"isLog", true},
                                                     {"interstitialGap", 60}},
                                                &log);
    EXPECT_EQ(good.channel, Channel::P_4399);
    EXPECT_TRUE(good.isTest && good.isRefresh && good.testAds && good.isLog);
    EXPECT_FLOAT_EQ(good.setBannerIntervalTime, 12.5f);
    EXPECT_FLOAT_EQ(good.interstitialGap, 60.0f);
    EXPECT_TRUE(log.Recent().empty());

    const auto bad = ZorMoxaAdEditor::FromJson(
        json{{"channel", "oppo"}, {"isRefresh", "yes"}, {"setBannerIntervalTime", 0}, {"interstitialGap", -5}}, &log);
    EXPECT_FLOAT_EQ(bad.interstitialGap, 0.0f);
    EXPECT_TRUE(log.Contains("\"interstitialGap\" is not a number of seconds from 0 to 3600"));
    EXPECT_EQ(bad.channel, Channel::NONE);
    EXPECT_FALSE(bad.isRefresh);
    EXPECT_FLOAT_EQ(bad.setBannerIntervalTime, 30.0f);
    EXPECT_TRUE(log.Contains("\"channel\" is not a channel name"));
    EXPECT_TRUE(log.Contains("\"setBannerIntervalTime\" is not a number of seconds above 0"));
}

TEST(ZorTypeTest, ChannelNamesAreTheFolderNames) {
    const std::vector<std::pair<Channel, const char*>> names = {
        {Channel::NONE, "NONE"},     {Channel::OPPO, "OPPO"},   {Channel::VIVO, "VIVO"},   {Channel::XIAOMI, "XIAOMI"},
        {Channel::HUAWEI, "HUAWEI"}, {Channel::TOPON, "TOPON"}, {Channel::P_233, "P_233"}, {Channel::P_4399, "P_4399"},
    };
    for (const auto& [channel, name] : names) {
        EXPECT_STREQ(ZorType::ChannelName(channel), name);
        EXPECT_EQ(ZorType::ParseChannel(name), channel);
    }
    EXPECT_FALSE(ZorType::ParseChannel("Oppo"));
    EXPECT_FALSE(ZorType::ParseChannel(""));
}

}  // namespace
