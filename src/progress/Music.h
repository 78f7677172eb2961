#pragma once

// The music player: one looping track per screen, changed with a short fade
// out, switched by "music_enabled".

#include <array>
#include <memory>

#include "platform/Audio.h"
#include "platform/Service.h"

namespace progress {
class MusicMaker;
}

class Music : public platform::Service<Music, platform::ServicePolicy::NewestWins> {
public:
    enum class Type { None = 0, MainMusic = 1 };

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();
    void SetEnabled(bool on, bool updateMusic);
    void UpdateSetting();
    bool IsPlaying() const;

    Type currentType = Type::None;
    // Indexed by Type; None has no clip. Filled when the player wakes, unless set before.
    std::array<platform::Clip, 2> musicClips{};
    // Read the track the build made (progress/SoundFiles.h) in place of making
    // it; when the file is missing or damaged it is made in code, with one log line.
    bool fromFiles = false;
    // Read or synthesise the track once the first frame is shown, so that frame
    // does not wait for it, synthesising on a worker thread. The track plays while it
    // is made (the mixer waits at what is not made yet); where the device
    // needs it whole, a track change that ends before it is made starts it then.
    bool synthesizeInBackground = false;

    // The output's state, for tests and the driver.
    float Volume() const { return volume_; }
    bool Changing() const { return changing_; }

    Music() = default;
    // A copy owns no voice and runs no track change.
    Music(const Music& other);
    ~Music() override;
    // Blocks until a track being made in the background is made (tests, tools).
    void AwaitClips();

private:
    void FadeStep();
    void FinishChange();

    int voice_ = -1;
    float volume_ = 1.0f;
    bool changing_ = false;
    Type pendingType_ = Type::None;
    void MakeMore();
    // The track from its file, else made in code; a change that waited for it goes on.
    void ReadOrMake();
    bool ReadFile();
    void MakeClip();

    std::shared_ptr<progress::MusicMaker> maker_;  // while the track is made; copies share it
    long long wokeFrame_ = 0;
    bool makerStarted_ = false;
    bool makerOnThread_ = false;
    bool startWhenReady_ = false;
    bool reading_ = false;  // the file is read once the first frame is shown
};
