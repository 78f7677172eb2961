#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace platform::sdl {
namespace {

constexpr int kVoices = 16;     // enough for effects stacking over the music
constexpr int kMaxVoices = 64;  // grown to only in a burst of plays
constexpr int kChunkFrames = 1024;

int MixVolume(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// A clip in the device's own format. SDL_mixer reads `pcm` in place, so it
// lives as long as the chunk; the clip is held so its address stays unique.
struct Chunk {
    Chunk() = default;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
    }
    Clip clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
};

// Plays clips on SDL_mixer channels; a voice id names one play on one channel,
// so a finished one-shot's id never reaches the next sound on that channel.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(int frequency, Uint16 format, int channels, Log& log)
        : frequency_(frequency), format_(format), channels_(channels), log_(log) {
        voiceOnChannel_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kVoices)), 0);
    }
    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Play(const Clip& clip, float volume, bool loop) override {
        if (!clip || (Held() && !loop)) return -1;
        Remember({clip->name, volume, loop});
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return -1;
        const int channel = FreeChannel();
        if (channel < 0) {
            log_.Write("audio: every voice busy, dropped " + clip->name);
            return -1;
        }
        // The volume goes on before the start, so the first samples are not too loud.
        Mix_Volume(channel, MixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            log_.Write("audio: cannot play " + clip->name + ": " + Mix_GetError());
            return -1;
        }
        if (Held()) Mix_Pause(channel);
        const int voice = next_++;
        voiceOnChannel_[static_cast<std::size_t>(channel)] = voice;
        return voice;
    }

    void Stop(int voice) override {
        const int channel = ChannelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
    }

    void SetVolume(int voice, float volume) override {
        const int channel = ChannelOf(voice);
        if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    }

    bool IsPlaying(int voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

protected:
    void ApplyHeld(bool held) override {
        if (held)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

private:
    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        const auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
        return it == voiceOnChannel_.end() ? -1 : static_cast<int>(it - voiceOnChannel_.begin());
    }

    int FreeChannel() {
        for (std::size_t c = 0; c < voiceOnChannel_.size(); ++c) {
            if (Mix_Playing(static_cast<int>(c)) == 0) return static_cast<int>(c);
        }
        const auto count = static_cast<int>(voiceOnChannel_.size());
        if (count >= kMaxVoices) return -1;
        voiceOnChannel_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, kMaxVoices))), 0);
        return static_cast<int>(voiceOnChannel_.size()) > count ? count : -1;
    }

    // Converts a clip (mono 16-bit at SoundClip::kRate) to the opened format
    // once; later plays reuse the chunk.
    Mix_Chunk* ChunkFor(const Clip& clip) {
        if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second->chunk;
        if (clip->samples.empty()) return nullptr;
        auto entry = std::make_unique<Chunk>();
        entry->clip = clip;
        const std::size_t bytes = clip->samples.size() * sizeof(Sint16);
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, SoundClip::kRate, format_,
                                             static_cast<Uint8>(channels_), frequency_);
        if (needed < 0) {
            log_.Write(std::string("audio: cannot convert ") + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        entry->pcm.resize(needed ? bytes * static_cast<std::size_t>(cvt.len_mult) : bytes);
        std::memcpy(entry->pcm.data(), clip->samples.data(), bytes);
        if (needed) {
            cvt.buf = entry->pcm.data();
            cvt.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&cvt) < 0) {
                log_.Write(std::string("audio: cannot convert ") + clip->name + ": " + SDL_GetError());
                return nullptr;
            }
            entry->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
        }
        entry->chunk = Mix_QuickLoad_RAW(entry->pcm.data(), static_cast<Uint32>(entry->pcm.size()));
        if (!entry->chunk) {
            log_.Write(std::string("audio: cannot load ") + clip->name + ": " + Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = entry->chunk;
        chunks_.emplace(clip.get(), std::move(entry));
        return chunk;
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    Log& log_;
    std::map<const SoundClip*, std::unique_ptr<Chunk>> chunks_;
    std::vector<int> voiceOnChannel_;  // voice last started on each channel; 0 for none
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

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudio(bool silent, Log& log) {
    if (silent) return Silent(log, "sound off");
    // Ask for the clips' own format; whatever the card gives instead is
    // converted per clip.
    return OpenSdlAudioAs(SoundClip::kRate, 1, log);
}

std::unique_ptr<AudioDevice> OpenSdlAudioAs(int frequency, int channels, Log& log) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(log, std::string("no audio: ") + SDL_GetError());
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, kChunkFrames) != 0) {
        const std::string why = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(log, why);
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        const std::string why = std::string("sound device has no format: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(log, why);
    }
    log.Write("audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channel(s), driver " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return std::make_unique<SdlAudioDevice>(frequency, format, channels, log);
}

}  // namespace platform::sdl
