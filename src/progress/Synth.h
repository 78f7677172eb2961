#pragma once

// Every sound of the game, made in code: the twelve effects, the button click
// and the music loop. Each clip is built once, on first use, and the same
// clip is handed out afterwards; building is deterministic.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Audio.h"

namespace progress {

// Effects in the order of Sound::Others: Move, Rotate, ClearRow, FastMove,
// BrickStop, Hold, CantHold, EndGame, WarningTime, Star1, Star2, Star3.
inline constexpr int kEffectCount = 12;

// The names of the button click and of the music, as their clips carry them.
inline constexpr const char* kButtonName = "Button";
inline constexpr const char* kMusicName = "MainMusic";

// The name of effect `index` ("Move", ...); "" when out of range.
const char* EffectName(int index);

// The clip of effect `index`; null when out of range.
platform::Clip MakeEffectClip(int index);

// The click every button plays (Sound::Button::Default).
platform::Clip MakeButtonClip();

// The main music: a calm loop whose end runs on into its start.
platform::Clip MakeMusicClip();

// The main music made a block at a time straight into its 16-bit clip, so it
// can be heard while it is being made: the clip has its whole length from the
// start and its samples become ready in order. Besides the clip, the only
// buffer is one block of doubles. Sample for sample the clip MakeMusicClip gives.
class MusicMaker {
public:
    static constexpr std::size_t kBlock = 8192;  // about 0.19 s of sound
    explicit MusicMaker(std::size_t blockSamples = kBlock);
    // A thread still making stops after its block.
    ~MusicMaker();
    MusicMaker(const MusicMaker&) = delete;
    MusicMaker& operator=(const MusicMaker&) = delete;

    // The clip being made: play it at once, the mixer waits at what is not ready.
    platform::Clip Clip() const { return clip_; }
    // Makes the next block on the calling thread; false once the clip is complete.
    bool MakeBlock();
    // Makes the rest on a thread of its own (once; later calls change nothing).
    // False where no thread can be had: the caller then makes the blocks itself.
    bool MakeInBackground();
    // Returns once the clip is complete.
    void Finish();

private:
    struct Notes;
    std::mutex mutex_;  // one block at a time, whoever makes it
    std::unique_ptr<Notes> notes_;
    std::shared_ptr<platform::SoundClip> clip_;
    std::size_t block_;
    std::size_t made_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace progress
