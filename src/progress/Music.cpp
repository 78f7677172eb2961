#include "progress/Music.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "progress/Settings.h"
#include "progress/SoundFiles.h"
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
      fromFiles(other.fromFiles),
      synthesizeInBackground(other.synthesizeInBackground),
      maker_(other.maker_) {}

Music::~Music() = default;

void Music::Awake() {
    const auto main = static_cast<std::size_t>(Type::MainMusic);
    if (musicClips[main]) return;
    wokeFrame_ = GetEngine().time().frameCount;
    if (fromFiles && synthesizeInBackground) {
        reading_ = true;
    } else if (!fromFiles || !ReadFile()) {
        MakeClip();
    }
}

bool Music::ReadFile() {
    const auto& root = GetEngine().resources().Root();
    platform::ClipRead got = progress::ReadSoundFile(root, progress::kMusicName);
    if (!got.clip) {
        GetEngine().log().Write("music: " + progress::SoundFilePath(root, progress::kMusicName).string() + " " +
                                got.problem + "; the track is made in code instead");
        return false;
    }
    musicClips[static_cast<std::size_t>(Type::MainMusic)] = std::move(got.clip);
    return true;
}

void Music::MakeClip() {
    const auto main = static_cast<std::size_t>(Type::MainMusic);
    if (synthesizeInBackground) {
        // The clip is there at once, with nothing made yet; making starts a frame later.
        maker_ = std::make_shared<progress::MusicMaker>();
        musicClips[main] = maker_->Clip();
    } else {
        musicClips[main] = progress::MakeMusicClip();
    }
}

void Music::ReadOrMake() {
    reading_ = false;
    if (!ReadFile()) MakeClip();
    if (startWhenReady_) {
        startWhenReady_ = false;
        FinishChange();  // waits again if the device needs the track whole and it is still being made
    }
}

void Music::Update() {
    // The frame this woke in is painted before the next step: it is shown by now.
    if (GetEngine().time().frameCount <= wokeFrame_) return;
    if (reading_) ReadOrMake();
    if (maker_) MakeMore();
}

void Music::MakeMore() {
    if (!maker_->Clip()->Complete()) {
        if (!makerStarted_) {
            makerStarted_ = true;
            makerOnThread_ = GetEngine().WorkerThreads() && maker_->MakeInBackground();
        }
        // With no thread to be had, a block each frame.
        if (!makerOnThread_) maker_->MakeBlock();
        if (!maker_->Clip()->Complete()) return;
    }
    maker_.reset();
    if (startWhenReady_) {
        startWhenReady_ = false;
        FinishChange();
    }
}

void Music::AwaitClips() {
    if (reading_) ReadOrMake();
    if (!maker_) return;
    maker_->Finish();
    MakeMore();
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
    if (index < musicClips.size() && ((reading_ && !musicClips[index]) ||
                                      (musicClips[index] && !musicClips[index]->Complete() &&
                                       !GetEngine().audio().PlaysGrowingClips()))) {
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
