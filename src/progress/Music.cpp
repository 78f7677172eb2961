#include "progress/Music.h"

#include <chrono>
#include <cstddef>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "progress/Settings.h"
#include "progress/Synth.h"

namespace {
// The fade out of a track change: steps of 0.2 every 0.1 s of game time,
// until the volume is below 0.1 (five steps from full volume).
constexpr float kFadeStep = 0.2f;
constexpr float kFadeFloor = 0.1f;
constexpr double kFadeWait = 0.1;
}  // namespace

Music::Music(const Music& other)
    : Service(other),
      currentType(other.currentType),
      musicClips(other.musicClips),
      synthesizeInBackground(other.synthesizeInBackground) {}

void Music::Awake() {
    const auto main = static_cast<std::size_t>(Type::MainMusic);
    if (musicClips[main]) return;
    if (synthesizeInBackground)
        making_ = std::async(std::launch::async, &progress::MakeMusicClip).share();
    else
        musicClips[main] = progress::MakeMusicClip();
}

void Music::Update() {
    if (!making_.valid() || making_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    AwaitClips();
}

void Music::AwaitClips() {
    if (!making_.valid()) return;
    musicClips[static_cast<std::size_t>(Type::MainMusic)] = making_.get();
    making_ = {};
    if (startWhenReady_) {
        startWhenReady_ = false;
        FinishChange();
    }
}

// Each screen's controller names its track when it starts; nothing to do here.
void Music::Start() {}

void Music::OnDestroy() { Stop(); }

bool Music::IsEnabled() const { return Settings::MusicEnabled(); }

bool Music::IsPlaying() const {
    return voice_ >= 0 && GetNode().GetEngine() != nullptr && GetEngine().audio().IsPlaying(voice_);
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    if (type == currentType && IsPlaying()) return;
    pendingType_ = type;
    // A change already under way takes the newest request as its target.
    if (changing_) return;
    changing_ = true;
    FadeStep();
}

void Music::FadeStep() {
    if (volume_ < kFadeFloor) {
        FinishChange();
        return;
    }
    volume_ -= kFadeStep;
    if (voice_ >= 0) GetEngine().audio().SetVolume(voice_, volume_);
    Timer::Schedule(*this, kFadeWait, [this] { FadeStep(); });
}

void Music::FinishChange() {
    Stop();
    currentType = pendingType_;
    changing_ = false;
    volume_ = 1.0f;
    const auto index = static_cast<std::size_t>(currentType);
    if (making_.valid() && index < musicClips.size() && !musicClips[index]) {
        startWhenReady_ = true;
        return;
    }
    if (IsEnabled() && index < musicClips.size() && musicClips[index]) {
        voice_ = GetEngine().audio().Play(musicClips[index], volume_, true);
    }
}

void Music::Stop() {
    if (voice_ >= 0 && GetNode().GetEngine() != nullptr) GetEngine().audio().Stop(voice_);
    voice_ = -1;
}

void Music::SetEnabled(bool on, bool updateMusic) {
    Settings::SetMusicEnabled(on);
    if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
    if (!IsActiveAndEnabled() || GetNode().GetEngine() == nullptr) return;
    if (IsEnabled()) {
        Play(currentType);
    } else {
        Stop();
    }
}
