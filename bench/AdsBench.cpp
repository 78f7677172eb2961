// Cost of the ad scheduler's per-frame step (cool-downs, the pause check,
// refresh timers, the back key, the banner timer) with the pools of every
// channel's keys loaded at once.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "ads/AdDataAsset.h"
#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorType.h"
#include "platform/Engine.h"
#include "support/TestEngine.h"

namespace {

struct AdsSetup {
    AdsSetup() : engine(testsupport::MakeTestEngine(dir.Path() / "prefs")) {
        ZorInit::AdManageInit(*engine, ZorType::Channel::OPPO);
        manager = ZorMoxaAdManager::instance;
        // Every key of every channel, under its channel's name, in each pool:
        // counters, cool-downs running and refresh timers far from due.
        for (int c = 0; c <= static_cast<int>(ZorType::Channel::P_4399); ++c) {
            const std::string name = ZorType::ChannelName(static_cast<ZorType::Channel>(c));
            for (const AdData& ad : LoadAdData(engine->resources(), "Ad/Init/" + name, engine->log())) {
                for (const std::string& key : {ad.showKey, ad.closeKey}) {
                    if (key.empty()) continue;
                    manager->intervalPool[name + "/" + key] = 2;
                    manager->CDTimePool[name + "/" + key] = 1e9f;
                    manager->adRefreshPool[name + "/" + key] = 1e9f;
                }
            }
        }
        // A banner that the banner timer re-requests.
        manager->SetShowBannerAble("ban", true);
        engine->time().unscaledDeltaTime = 1.0f / 60.0f;
    }
    testsupport::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    ZorMoxaAdManager* manager = nullptr;
};

void BM_AdSchedulerFrameStep(benchmark::State& state) {
    AdsSetup s;
    for (auto _ : state) {
        s.manager->Update();
        benchmark::ClobberMemory();
    }
    state.counters["CDTimePool"] = static_cast<double>(s.manager->CDTimePool.size());
    state.counters["adRefreshPool"] = static_cast<double>(s.manager->adRefreshPool.size());
}
BENCHMARK(BM_AdSchedulerFrameStep);

}  // namespace
