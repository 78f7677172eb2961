#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>

namespace platform::sdl {
namespace {

constexpr int kVoices = 16;     // enough for effects stacking over the music
constexpr int kMaxVoices = 64;  // grown to only in a burst of plays
constexpr int kChunkFrames = 1024;
constexpr int kMixFrames = 512;  // clip-format frames mixed at a time when the device's format differs

// One play of one clip. The audio thread reads it and ends a one-shot; the
// main thread changes it only with the device locked.
struct Voice {
    Clip clip;  // kept until the voice is stopped or reused, so it is freed on the main thread
    std::size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    int id = 0;  // 0 when no play owns it
};

// Holds the audio thread off the voices for as long as it lives.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// Mixes the clips on SDL's audio thread. It works in the clips' own format
// (mono 16-bit at SoundClip::kRate) and reads their samples in place: no clip
// is copied or converted. A device in another format gets the mixed stream
// converted a block at a time.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null, with the reason in `why`, when the device will not open. Holds the
    // audio subsystem (started by the caller) from then on.
    static std::unique_ptr<SdlAudioDevice> Open(int frequency, int channels, Log& log, std::string& why) {
        std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(log));
        SDL_AudioSpec want{};
        want.freq = frequency;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = kChunkFrames;
        want.callback = &SdlAudioDevice::Fill;
        want.userdata = d.get();
        // No changes allowed: SDL converts to what the card really takes.
        d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &d->spec_, 0);
        if (d->device_ == 0) {
            why = std::string("cannot open the sound device: ") + SDL_GetError();
            return nullptr;
        }
        if (d->spec_.freq != SoundClip::kRate || d->spec_.channels != 1) {
            d->stream_ = SDL_NewAudioStream(AUDIO_S16SYS, 1, SoundClip::kRate, d->spec_.format, d->spec_.channels,
                                            d->spec_.freq);
            if (d->stream_ == nullptr) {
                why = std::string("cannot convert to the sound device's format: ") + SDL_GetError();
                return nullptr;
            }
        }
        d->voices_.resize(kVoices);
        SDL_PauseAudioDevice(d->device_, 0);
        return d;
    }

    ~SdlAudioDevice() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // the audio thread has stopped after this
        if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const SDL_AudioSpec& Spec() const { return spec_; }

    int Play(const Clip& clip, float volume, bool loop) override {
        if (!clip || (Held() && !loop)) return -1;
        Remember({clip->name, volume, loop});
        if (clip->samples.empty()) return -1;
        const DeviceLock lock(device_);
        Voice* v = FreeVoice();
        if (v == nullptr) {
            log_.Write("audio: every voice busy, dropped " + clip->name);
            return -1;
        }
        *v = Voice{clip, 0, Gain(volume), loop, true, Held(), next_++};
        return v->id;
    }

    void Stop(int voice) override {
        const DeviceLock lock(device_);
        if (Voice* v = Find(voice)) *v = Voice{};
    }

    void SetVolume(int voice, float volume) override {
        const DeviceLock lock(device_);
        if (Voice* v = Find(voice)) v->volume = Gain(volume);
    }

    bool IsPlaying(int voice) const override {
        const DeviceLock lock(device_);
        const auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
        return voice > 0 && it != voices_.end() && it->playing;
    }

protected:
    void ApplyHeld(bool held) override {
        const DeviceLock lock(device_);
        for (Voice& v : voices_) v.paused = held;
    }

private:
    explicit SdlAudioDevice(Log& log) : log_(log) {}

    static float Gain(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

    Voice* Find(int id) {
        if (id <= 0) return nullptr;
        const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
        return it == voices_.end() ? nullptr : &*it;
    }

    Voice* FreeVoice() {
        for (Voice& v : voices_)
            if (!v.playing) return &v;
        if (voices_.size() >= static_cast<std::size_t>(kMaxVoices)) return nullptr;
        const std::size_t first = voices_.size();
        voices_.resize(std::min(voices_.size() * 2, static_cast<std::size_t>(kMaxVoices)));
        return &voices_[first];
    }

    // Adds every playing voice into `out` (clip-format frames), clipping at full scale.
    // A clip still being made is read only as far as it is ready: its voice waits
    // there, silent, until more is made.
    void Mix(Sint16* out, int frames) {
        mixBuffer_.assign(static_cast<std::size_t>(frames), 0.0f);
        for (Voice& v : voices_) {
            if (!v.playing || v.paused || !v.clip) continue;
            const std::vector<short>& s = v.clip->samples;
            std::size_t ready = v.clip->Ready();
            for (float& acc : mixBuffer_) {
                if (v.position >= s.size()) {
                    if (!v.loop) {
                        v.playing = false;
                        break;
                    }
                    v.position = 0;
                }
                if (v.position >= ready && (ready = v.clip->Ready()) <= v.position) break;
                acc += static_cast<float>(s[v.position++]) * v.volume;
            }
            if (v.playing && !v.loop && v.position >= s.size()) v.playing = false;
        }
        for (std::size_t i = 0; i < mixBuffer_.size(); ++i)
            out[i] = static_cast<Sint16>(std::clamp(std::lround(mixBuffer_[i]), -32768L, 32767L));
    }

    static void SDLCALL Fill(void* self, Uint8* out, int len) {
        auto& d = *static_cast<SdlAudioDevice*>(self);
        if (d.stream_ == nullptr) {
            d.Mix(reinterpret_cast<Sint16*>(out), len / static_cast<int>(sizeof(Sint16)));
            return;
        }
        std::array<Sint16, kMixFrames> block{};
        while (SDL_AudioStreamAvailable(d.stream_) < len) {
            d.Mix(block.data(), kMixFrames);
            if (SDL_AudioStreamPut(d.stream_, block.data(), static_cast<int>(sizeof block)) != 0) break;
        }
        const int got = SDL_AudioStreamGet(d.stream_, out, len);
        if (got < len) SDL_memset(out + std::max(got, 0), d.spec_.silence, static_cast<std::size_t>(len - std::max(got, 0)));
    }

    Log& log_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    SDL_AudioStream* stream_ = nullptr;  // clip format to the device's; null when they are the same
    std::vector<Voice> voices_;
    std::vector<float> mixBuffer_;  // the audio thread's
    int next_ = 1;
};

// ALSA prints its own errors straight to stderr (eight lines on a machine with no
// sound card, as under Xvfb); the game's one "audio:" line says what matters.
extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The same library SDL opens when it tries ALSA; kept loaded for SDL's sake.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(&DropAlsaError);
}

std::unique_ptr<AudioDevice> Silent(Log& log, const std::string& why) {
    log.Write("audio: silent (" + why + ")");
    return std::make_unique<SilentAudioDevice>();
}

// Opens the real device (or the silent one) on first need and hands every call on.
class LaterAudioDevice final : public AudioDevice {
public:
    explicit LaterAudioDevice(Log& log) : log_(log) {}

    int Play(const Clip& clip, float volume, bool loop) override {
        if (!clip || (Held() && !loop)) return -1;
        Remember({clip->name, volume, loop});
        return Real().Play(clip, volume, loop);
    }
    // No voice exists before the first play, so these need no device.
    void Stop(int voice) override {
        if (real_) real_->Stop(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (real_) real_->SetVolume(voice, volume);
    }
    bool IsPlaying(int voice) const override { return real_ && real_->IsPlaying(voice); }
    void OpenNow() override { Real(); }

protected:
    void ApplyHeld(bool held) override {
        if (real_) real_->SetHeld(held);
    }

private:
    AudioDevice& Real() {
        if (!real_) {
            real_ = OpenSdlAudio(false, log_);
            real_->SetHeld(Held());
        }
        return *real_;
    }

    Log& log_;
    std::unique_ptr<AudioDevice> real_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio(bool silent, Log& log) {
    if (silent) return Silent(log, "sound off");
    // The clips' own format: SDL converts the mixed stream to whatever the card takes.
    return OpenSdlAudioAs(SoundClip::kRate, 1, log);
}

std::unique_ptr<AudioDevice> OpenSdlAudioLater(Log& log) { return std::make_unique<LaterAudioDevice>(log); }

std::unique_ptr<AudioDevice> OpenSdlAudioAs(int frequency, int channels, Log& log) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(log, std::string("no audio: ") + SDL_GetError());
    std::string why;
    auto device = SdlAudioDevice::Open(frequency, channels, log, why);  // gives the subsystem back if it fails
    if (!device) return Silent(log, why);
    const SDL_AudioSpec& spec = device->Spec();
    log.Write("audio: " + std::to_string(spec.freq) + " Hz, " + std::to_string(spec.channels) + " channel(s), driver " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return device;
}

}  // namespace platform::sdl
