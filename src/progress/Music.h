#pragma once

// The music player: one looping track per screen, changed with a short fade
// out, switched by "music_enabled".

#include <array>
#include <future>

#include "platform/Audio.h"
#include "platform/Service.h"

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
    // Synthesise the track on a worker thread so the first frame does not wait
    // for it; a track change that ends before it is ready starts it when it is.
    bool synthesizeInBackground = false;

    // The output's state, for tests and the driver.
    float Volume() const { return volume_; }
    bool Changing() const { return changing_; }

    Music() = default;
    // A copy owns no voice and runs no track change.
    Music(const Music& other);
    // Blocks until a track being made in the background is ready (tests, tools).
    void AwaitClips();

private:
    void FadeStep();
    void FinishChange();

    int voice_ = -1;
    float volume_ = 1.0f;
    bool changing_ = false;
    Type pendingType_ = Type::None;
    std::shared_future<platform::Clip> making_;
    bool startWhenReady_ = false;
};
