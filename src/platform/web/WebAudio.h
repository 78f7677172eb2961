#pragma once

// Sound through the browser's Web Audio: each clip the game synthesises is
// handed to the page once, as an AudioBuffer, and played on its own source
// and gain. Browsers start audio only after the player touches the page, so
// until then one-shots are dropped and loops wait to be heard.

#include <map>

#include "platform/Audio.h"

namespace platform::web {

class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice();
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    int Play(const Clip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    bool PlaysGrowingClips() const override { return false; }  // each clip goes to the page whole

private:
    // The page's buffer for each clip; the clip is held so its address stays its own.
    struct Uploaded {
        Clip clip;
        int buffer = 0;
    };
    std::map<const SoundClip*, Uploaded> buffers_;
};

}  // namespace platform::web
