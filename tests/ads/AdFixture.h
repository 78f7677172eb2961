#pragma once

// A resources folder that a test fills with one channel's ad records and the
// settings asset, an engine whose Java side records every call the SDK would
// receive (or none, for the desktop's missing activity), and the scheduler
// started on it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorTestAdsBridge.h"
#include "platform/Bootstrap.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "support/TestEngine.h"

namespace adtest {

using nlohmann::json;

class AdFixture : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    // Writes Ad/Init/<channel>/<name>.json; "type" and the channel's kind are filled in.
    void Record(const std::string& channel, const std::string& name, json record) {
        record["type"] = "AdData";
        if (!record.contains("adId")) record["adId"] = "id_" + name;
        const auto folder = Res() / "Ad" / "Init" / channel;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".json")) << record.dump(2);
    }
    void Settings(json settings) {
        settings["type"] = "ZorMoxaAdEditor";
        std::filesystem::create_directories(Res() / "Ad");
        std::ofstream(Res() / "Ad" / "ZorMoxaAdEditor.json") << settings.dump();
    }

    // `record`: a stand-in activity records the SDK calls; else the desktop's
    // test-ads activity when `standIn` is set (simulating the SDK with
    // `simulation`), and no activity at all otherwise.
    ZorMoxaAdManager& Start(ZorType::Channel channel, bool record = true, std::filesystem::path resources = {}) {
        if (!std::filesystem::exists(Res() / "Ad" / "ZorMoxaAdEditor.json"))
            Settings({{"channel", "NONE"}, {"isRefresh", true}, {"setBannerIntervalTime", 30}, {"isLog", true}});
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        opts.headless = true;
        opts.virtualClock = true;
        opts.prefsDir = dir.Path() / "prefs";
        opts.resourcesDir = resources.empty() ? Res() : resources;
        platform::Services s = platform::MakeServices(opts);
        if (record) {
            auto java = std::make_unique<platform::RecordingJavaBridge>();
            recorder = java.get();
            s.java = std::move(java);
        } else if (standIn || simulation) {
            auto java = std::make_unique<ZorTestAdsBridge>(simulation);
            testAds = java.get();
            s.java = std::move(java);
        }
        engine = std::make_unique<platform::Engine>(std::move(s));
        if (auto* device = dynamic_cast<platform::DesktopDevice*>(&engine->device()); device != nullptr && screen)
            device->SetScreenSize(*screen);
        ZorInit::AdManageInit(*engine, channel);
        EXPECT_NE(ZorMoxaAdManager::instance, nullptr);
        return *ZorMoxaAdManager::instance;
    }

    std::filesystem::path Res() const { return dir.Path() / "res"; }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    // Calls made on the activity since the last look, by method name.
    std::vector<std::string> NewCalls() {
        std::vector<std::string> out;
        const auto& calls = recorder->Calls();
        for (std::size_t i = seen_; i < calls.size(); ++i) out.push_back(calls[i].method);
        seen_ = calls.size();
        return out;
    }
    int Count(const std::vector<std::string>& calls, const std::string& method) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }
    bool Logged(const std::string& fragment) const { return engine->log().Contains(fragment); }
    // A tap on the named node's centre, one frame down and one up.
    void Click(const std::string& name) {
        platform::Node* n = engine->FindNode(name);
        ASSERT_NE(n, nullptr) << name;
        const platform::Vec2 p = n->WorldRect().Center();
        engine->input().QueuePointer(p, true);
        Frames(1);
        engine->input().QueuePointer(p, false);
        Frames(1);
    }
    void Sdk(const std::string& entry, const std::string& type, const std::string& param) {
        engine->SendMessage("SDKManager", entry, json{{"type", type}, {"param", param}, {"msg", ""}}.dump());
    }
    float TimeScale() const { return engine->time().timeScale; }

    // The screen in pixels the next Start runs on; the headless 1080 x 1920 when unset.
    std::optional<platform::Vec2> screen;
    testsupport::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::RecordingJavaBridge* recorder = nullptr;
    bool standIn = false;
    std::optional<ZorTestAdsBridge::Simulation> simulation;
    ZorTestAdsBridge* testAds = nullptr;

private:
    std::size_t seen_ = 0;
};

}  // namespace adtest
