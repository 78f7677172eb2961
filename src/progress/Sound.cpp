#include "progress/Sound.h"

#include <chrono>
#include <cstddef>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "progress/Settings.h"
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
        FillMissing(MakeBank());
    }
    // Applied here as well as at Start, so an effect played by another
    // component's Start already honours the switch.
    UpdateSetting();
}

void Sound::Start() { UpdateSetting(); }

// The frame this woke in is painted before the next step: it is shown by now.
void Sound::Update() {
    if (waiting_ && GetEngine().time().frameCount > wokeFrame_) StartMaking();
}

void Sound::StartMaking() {
    waiting_ = false;
    making_ = std::async(std::launch::async, &Sound::MakeBank).share();
}

void Sound::AwaitClips() {
    if (waiting_) StartMaking();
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
