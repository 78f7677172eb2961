#pragma once

// The sound-effect player: every effect and the button sound as one-shots on
// one output, muted by the "sound_enabled" switch.

#include <array>
#include <future>
#include <utility>

#include "platform/Audio.h"
#include "platform/Service.h"

class Sound : public platform::Service<Sound, platform::ServicePolicy::NewestWins> {
public:
    enum class Button { Default = 0 };
    enum class Others {
        Move = 0,
        Rotate = 1,
        ClearRow = 2,
        FastMove = 3,
        BrickStop = 4,
        Hold = 5,
        CantHold = 6,
        EndGame = 7,
        WarningTime = 8,
        Star1 = 9,
        Star2 = 10,
        Star3 = 11,
    };
    static constexpr int NUM_OTHERS = 12;
    static constexpr int NUM_BUTTONS = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool on);
    void UpdateSetting();
    void PlayButton(Button type);
    void Play(Others type, float volume = 1.0f);
    void Play(const platform::Clip& clip);

    // The output's state, for tests and the driver.
    float Volume() const { return volume_; }
    bool OutputMuted() const { return muted_; }

    // Filled from the synthesiser when the player wakes, unless set before.
    std::array<platform::Clip, NUM_BUTTONS> buttonClips{};
    std::array<platform::Clip, NUM_OTHERS> otherClips{};
    // Read the clips the build made (progress/SoundFiles.h) in place of making
    // them; when one is missing or damaged they are made in code, with one log line.
    bool fromFiles = false;
    // Read or synthesise the effects once the first frame is shown, so that
    // frame does not wait for them, synthesising on a worker thread; an effect
    // asked for before they are ready is skipped.
    bool synthesizeInBackground = false;
    // Blocks until effects being made in the background are ready (tests, tools).
    void AwaitClips();

private:
    using Bank = std::pair<std::array<platform::Clip, NUM_BUTTONS>, std::array<platform::Clip, NUM_OTHERS>>;
    static Bank MakeBank();
    void FillMissing(const Bank& bank);
    bool ClipsReady();

    // Reads the files, or starts making what they could not give.
    void Prepare();
    bool ReadFiles();

    std::shared_future<Bank> making_;
    bool waiting_ = false;  // to be made once the first frame is shown
    long long wokeFrame_ = 0;
    float volume_ = 1.0f;
    bool muted_ = false;
};
