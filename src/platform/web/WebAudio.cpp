/*
 * Plays clips through the page's audio functions. Play uploads a clip on its first use, keeps the
 * page's buffer number under the clip's address and starts a voice from it; later plays reuse the
 * buffer. The voice number it returns is what Stop, SetVolume and IsPlaying take.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>

// In page/library_brickfall.js.
extern "C" {
int brickfall_js_audio_buffer(const short* samples, int count, int rate);
void brickfall_js_audio_free(int buffer);
int brickfall_js_audio_play(int buffer, float volume, int loop);
void brickfall_js_audio_stop(int voice);
void brickfall_js_audio_volume(int voice, float volume);
int brickfall_js_audio_playing(int voice);
}

namespace platform::web {

WebAudioDevice::WebAudioDevice() = default;

WebAudioDevice::~WebAudioDevice() {
    for (const auto& [clip, up] : buffers_) brickfall_js_audio_free(up.buffer);
}

int WebAudioDevice::Play(const Clip& clip, float volume, bool loop) {
    // The page takes the clip whole: one still being made would be kept half silent.
    if (!clip || !clip->Complete()) return -1;
    // Called before the upload, so it also runs where the browser has no audio.
    Remember({clip->name, volume, loop});
    auto it = buffers_.find(clip.get());
    if (it == buffers_.end()) {
        const int buffer = brickfall_js_audio_buffer(clip->samples.data(), static_cast<int>(clip->samples.size()),
                                                     SoundClip::kRate);
        if (buffer <= 0) return -1;  // no Web Audio in this browser
        // Only a good buffer is stored; after a failed upload the next Play tries again.
        it = buffers_.emplace(clip.get(), Uploaded{clip, buffer}).first;
    }
    return brickfall_js_audio_play(it->second.buffer, std::clamp(volume, 0.0f, 1.0f), loop ? 1 : 0);
}

void WebAudioDevice::Stop(int voice) {
    // Play's -1 can be passed straight back in: voices below 1 are ignored.
    if (voice > 0) brickfall_js_audio_stop(voice);
}

void WebAudioDevice::SetVolume(int voice, float volume) {
    if (voice > 0) brickfall_js_audio_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

bool WebAudioDevice::IsPlaying(int voice) const { return voice > 0 && brickfall_js_audio_playing(voice) != 0; }

}  // namespace platform::web
