#include "Session.h"

#include <stdexcept>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/automation/Driver.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/replay/StateDigest.h"
#include "ui/SceneId.h"

namespace bot {

Session::Session(const SessionOptions& options) {
    platform::BootOptions boot;
    boot.headless = true;
    boot.virtualClock = true;
    boot.seed = options.seed;
    boot.prefsDir = options.prefsDir;
    boot.resourcesDir = options.resources;
    boot.echoLog = false;
    platform::Services services = platform::MakeServices(boot);
    if (!options.record.empty()) {
        std::string error;
        recorder_ = platform::replay::Recorder::Create(options.record, error);
        if (!recorder_) throw std::runtime_error(error);
        services.clock = std::make_unique<platform::replay::RecordingClock>(std::move(services.clock), *recorder_);
    }
    engine_ = std::make_unique<platform::Engine>(std::move(services));
    if (recorder_) {
        platform::replay::Header header;
        header.seed = options.seed;
        recorder_->Start(*engine_, header);
    }
    ZorInit::AdManageInit(*engine_);
    RegisterGameScenes(*engine_);
    engine_->LoadScene(static_cast<int>(SceneId::Home));
    platform::automation::DriverOptions driver;
    driver.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
    driver.recorder = recorder_.get();
    driver_ = std::make_unique<platform::automation::Driver>(*engine_, driver);
}

Session::~Session() {
    driver_.reset();
    engine_.reset();
}

std::string Session::Command(const std::string& json) {
    std::string answer = driver_->Handle(json);
    if (answer.rfind("{\"ok\":true", 0) != 0) throw std::runtime_error("the driver refused " + json + ": " + answer);
    return answer;
}

std::string Session::Finish() {
    const std::string digest = platform::replay::StateDigest(*engine_);
    if (recorder_) recorder_->Finish(digest);
    return digest;
}

}  // namespace bot
