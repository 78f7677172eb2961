#include "platform/replay/Player.h"

#include <type_traits>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/replay/ReplayClocks.h"

namespace platform::replay {

namespace {

void PutPref(Engine& engine, const StoredPref& pref) {
    if (pref.enciphered) {
        ProtectedPrefs& p = engine.protectedPrefs();
        const bool was = p.Encryption();
        p.SetEncryption(true);
        p.Set(pref.key, pref.value);
        p.SetEncryption(was);
    } else {
        engine.prefs().Set(pref.key, pref.value);
    }
}

}  // namespace

bool WriteStoredPref(Engine& engine, const StoredPref& pref) {
    PutPref(engine, pref);
    return engine.prefs().Save();
}

Player::Player(Engine& engine, ReplayClock& clock, Replay replay)
    : engine_(engine), clock_(clock), replay_(std::move(replay)), dt_(replay_.header.dt) {
    // The device's screen starts at its own default in every run; only the engine's is recorded.
    engine_.SetScreenSize(replay_.header.screen);
    engine_.SetScreenInsets(replay_.header.insets);
}

void Player::RestorePrefs() {
    Prefs& store = engine_.prefs();
    std::vector<std::string> old;
    for (const auto& [key, value] : store.All()) old.push_back(key);
    for (const std::string& key : old) store.DeleteKey(key);
    for (const StoredPref& p : replay_.header.prefs) PutPref(engine_, p);
    store.Save();
}

bool Player::StepFrame() {
    if (Done()) {
        if (!tailApplied_) Apply(frame_ + 1);
        tailApplied_ = true;
        return false;
    }
    const long long frame = frame_ + 1;
    Apply(frame);
    engine_.Step(dt_);
    frame_ = frame;
    return true;
}

void Player::Apply(long long frame) {
    const auto& events = replay_.events;
    for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
        std::visit(
            [&](const auto& w) {
                using T = std::decay_t<decltype(w)>;
                if constexpr (std::is_same_v<T, FrameClock>) {
                    if (w.dt) dt_ = *w.dt;
                    if (w.wall) clock_.SetNextWall(*w.wall);
                } else if constexpr (std::is_same_v<T, KeyInput>) {
                    engine_.input().QueueKey(w.key, w.down);
                } else if constexpr (std::is_same_v<T, PointerInput>) {
                    engine_.input().QueuePointer(w.position, w.down, w.id);
                } else if constexpr (std::is_same_v<T, Pause>) {
                    engine_.SetPaused(w.paused);
                } else if constexpr (std::is_same_v<T, SetPref>) {
                    WriteStoredPref(engine_, w.pref);
                } else if constexpr (std::is_same_v<T, LoadScene>) {
                    engine_.LoadScene(w.scene);
                } else if constexpr (std::is_same_v<T, InsetsChange>) {
                    engine_.SetScreenInsets(w.insets);
                } else if constexpr (std::is_same_v<T, ScreenChange>) {
                    // As the window and the driver set it: the engine's view and the device's screen.
                    engine_.SetScreenSize(w.size);
                    if (auto* desktop = dynamic_cast<DesktopDevice*>(&engine_.device())) desktop->SetScreenSize(w.size);
                } else {
                    engine_.SendMessage(w.object, w.method, w.text);
                }
            },
            events[next_].what);
    }
}

}  // namespace platform::replay
