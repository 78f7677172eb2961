#pragma once

// Sound output: PCM clips made in code, played on voices. The SDL device
// mixes them; the silent device (no sound card, headless) only keeps
// track of what was asked, so tests can see it.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SoundClip {
    static constexpr int kRate = 44100;  // mono, 16-bit
    std::string name;
    // A clip still being made has its whole length here from the start (never
    // resized while shared), and only the samples before Ready() are final.
    std::vector<short> samples;
    float Length() const { return static_cast<float>(samples.size()) / kRate; }

    // The samples from the start that may be read: all of them, unless the
    // clip's maker said otherwise.
    std::size_t Ready() const { return std::min(samples.size(), ready_.load(std::memory_order_acquire)); }
    bool Complete() const { return Ready() == samples.size(); }
    // For the clip's maker: samples [0, count) are written and final. The
    // release pairs with Ready's acquire, so a reader on another thread sees them.
    void SetReady(std::size_t count) { ready_.store(count, std::memory_order_release); }

private:
    std::atomic<std::size_t> ready_{static_cast<std::size_t>(-1)};
};

using Clip = std::shared_ptr<const SoundClip>;

struct AudioRecord {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip on a free voice; returns its voice id, or -1.
    virtual int Play(const Clip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;

    // While an ad holds the game nothing is heard: playing voices pause where
    // they are and go on when the hold ends; an effect asked for meanwhile is
    // dropped, a loop started meanwhile waits paused.
    void SetHeld(bool held) {
        if (held == held_) return;
        held_ = held;
        ApplyHeld(held);
    }
    bool Held() const { return held_; }
    // A device that opens the sound card on first use opens it now; the window
    // calls this once its first frame is shown. Others have nothing to do.
    virtual void OpenNow() {}
    // Whether a clip still being made can be played: the device reads only
    // what is ready and waits at the rest. A device that hands the whole clip
    // on at once (the browser's) cannot.
    virtual bool PlaysGrowingClips() const { return true; }
    // The plays kept for inspection, oldest first: the last kHistory, so a
    // game left running for hours does not keep every sound it made.
    static constexpr std::size_t kHistory = 256;
    const std::deque<AudioRecord>& History() const { return history_; }

protected:
    void Remember(AudioRecord record);
    virtual void ApplyHeld(bool /*held*/) {}

private:
    std::deque<AudioRecord> history_;
    bool held_ = false;
};

// No sound card, or headless: nothing is heard. Loops play until stopped,
// one-shots end at once.
class SilentAudioDevice final : public AudioDevice {
public:
    int Play(const Clip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

private:
    std::vector<int> loops_;  // voices of loops still playing
    int next_ = 1;
};

}  // namespace platform
