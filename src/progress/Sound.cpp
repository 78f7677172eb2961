#include "progress/Sound.h"

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "progress/Settings.h"
#include "progress/SoundFiles.h"
#include "progress/Synth.h"

Sound::Bank Sound::MakeBank() {
    Bank bank;
    for (auto& clip : bank.first) clip = progress::MakeButtonClip();
    for (std::size_t i = 0; i < bank.second.size(); ++i) bank.second[i] = progress::MakeEffectClip(static_cast<int>(i));
    return bank;
}

// Clips set before the player woke are kept.
void Sound::FillMissing(const Bank& bank) {
    for (std::size_t i = 0; i < buttonClips.size(); ++i)
        if (!buttonClips[i]) buttonClips[i] = bank.first[i];
    for (std::size_t i = 0; i < otherClips.size(); ++i)
        if (!otherClips[i]) otherClips[i] = bank.second[i];
}

void Sound::Awake() {
    if (synthesizeInBackground) {
        waiting_ = true;
        wokeFrame_ = GetEngine().time().frameCount;
    } else {
        Prepare();
    }
    // Applied here as well as at Start, so an effect played by another
    // component's Start already honours the switch.
    UpdateSetting();
}

void Sound::Start() { UpdateSetting(); }

// The frame this woke in is painted before the next step: it is shown by now.
void Sound::Update() {
    if (waiting_ && GetEngine().time().frameCount > wokeFrame_) Prepare();
}

void Sound::Prepare() {
    waiting_ = false;
    if (fromFiles && ReadFiles()) return;
    if (synthesizeInBackground) {
        making_ = std::async(std::launch::async, &Sound::MakeBank).share();
    } else {
        FillMissing(MakeBank());
    }
}

// Clips set before are kept. True when every slot is filled.
bool Sound::ReadFiles() {
    const auto& root = GetEngine().resources().Root();
    std::string first;  // the first file that could not be used, and why
    int unusable = 0;
    const auto read = [&](platform::Clip& slot, const char* name) {
        if (slot) return;
        platform::ClipRead got = progress::ReadSoundFile(root, name);
        slot = std::move(got.clip);
        if (slot) return;
        if (unusable++ == 0) first = progress::SoundFilePath(root, name).string() + " " + got.problem;
    };
    for (auto& clip : buttonClips) read(clip, progress::kButtonName);
    for (std::size_t i = 0; i < otherClips.size(); ++i) read(otherClips[i], progress::EffectName(static_cast<int>(i)));
    if (unusable == 0) return true;
    GetEngine().log().Write("sound: " + first + (unusable > 1 ? " (and " + std::to_string(unusable - 1) + " more)" : "") +
                            "; the effects are made in code instead");
    return false;
}

void Sound::AwaitClips() {
    if (waiting_) Prepare();
    if (!making_.valid()) return;
    FillMissing(making_.get());
    making_ = {};
}

bool Sound::ClipsReady() {
    if (making_.valid() && making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) AwaitClips();
    return !waiting_ && !making_.valid();
}

bool Sound::IsEnabled() const { return Settings::SoundEnabled(); }

void Sound::SetEnabled(bool on) {
    Settings::SetSoundEnabled(on);
    UpdateSetting();
}

void Sound::UpdateSetting() { muted_ = IsMuted(); }

void Sound::PlayButton(Button type) {
    if (!ClipsReady()) return;
    const auto index = static_cast<std::size_t>(type);
    if (index < buttonClips.size()) Play(buttonClips[index]);
}

void Sound::Play(Others type, float volume) {
    volume_ = volume;
    if (!ClipsReady()) return;
    const auto index = static_cast<std::size_t>(type);
    if (index < otherClips.size()) Play(otherClips[index]);
}

void Sound::Play(const platform::Clip& clip) {
    // With sound off the effect still plays, into a muted output: the device
    // sees it at volume 0.
    if (!clip || !IsActiveAndEnabled() || GetNode().GetEngine() == nullptr) return;
    GetEngine().audio().Play(clip, muted_ ? 0.0f : volume_, false);
}
