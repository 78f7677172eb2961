#include "ads/AutoInsertAd.h"

#include <string>

#include "ads/ZorBridge.h"
#include "ads/ZorGlobal.h"
#include "platform/Engine.h"
#include "platform/FloatText.h"

void AutoInsertAd::Awake() {
    platform::Engine& engine = GetEngine();
    engine.DontDestroyOnLoad(GetNode());
    platform::Node* node = engine.FindNode(ZorBridge::OBJECT_NAME);
    if (auto* bridge = node != nullptr ? node->GetComponent<ZorBridge>() : nullptr)
        bridge->onAutoInsertShown.Add(*this, &AutoInsertAd::ShowAutoInsertAd);
}

void AutoInsertAd::RefreshAd() {
    platform::Engine& engine = GetEngine();
    tempTime += engine.time().deltaTime;
    if (tempTime > refreshInsertAdTime && bRefreshAutoInsert) {
        tempTime = 0.0f;
        ZorGlobal::StartAds().CallAds("ins2", nullptr, nullptr);
        engine.log().Write("时间到刷新显示自动插屏-------" + platform::ShortestText(refreshInsertAdTime) + "秒");
    }
    if (tempTime > showInsertAdTime && !bRefreshAutoInsert) {
        tempTime = 0.0f;
        bRefreshAutoInsert = true;
        ZorGlobal::StartAds().CallAds("ins2", nullptr, nullptr);
        engine.log().Write("首次刷新显示自动插屏-------" + platform::ShortestText(showInsertAdTime) + "秒");
    }
}

void AutoInsertAd::SetGame(const platform::Component& owner, std::function<bool()> isPlaying,
                           std::function<void()> pause) {
    game_ = owner.Handle();
    isPlaying_ = std::move(isPlaying);
    pause_ = std::move(pause);
}

void AutoInsertAd::ShowAutoInsertAd() {
    platform::Log& log = GetEngine().log();
    if (!game_.Alive() || !isPlaying_ || !pause_) {
        log.Write("游戏外显示自动插屏");
    } else if (!isPlaying_()) {
        log.Write("游戏暂停结束等显示自动插屏");
    } else {
        pause_();
        log.Write("游戏中显示自动插屏");
    }
}
