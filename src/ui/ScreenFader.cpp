#include "ui/ScreenFader.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"

void ScreenFader::Awake() {
    REQUIRE_FIELD(curtain, "ScreenFader needs curtain");
    REQUIRE_FIELD(animator, "ScreenFader needs animator");
    platform::Engine& engine = GetEngine();
    engine.onSceneLoaded.Add(*this, [](ScreenFader& fader, int) { fader.OnSceneLoaded(); });
    engine.SetTransitionPlayer(platform::SceneTransition::Fade, *this, *this);
    engine.AddInspector(*this, "fader", [this] {
        return nlohmann::json{{"state", State()}, {"curtain", CurtainOn()}, {"playing", animator->IsPlaying()}};
    });
}

void ScreenFader::Remap(const platform::CloneMap& map) {
    curtain = map.Map(curtain);
    animator = map.Map(animator);
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    animator->SetTrigger("fade_out");
    // The curtain takes touches from here on, so nothing beneath is pressed mid-change.
    curtain->SetActive(true);
    Timer::Schedule(*this, DURATION, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    animator->SetTrigger("fade_in");
    Timer::Schedule(*this, DURATION, [this, onComplete = std::move(onComplete)] {
        curtain->SetActive(false);
        if (onComplete) onComplete();
    });
}

void ScreenFader::GotoScene(int sceneIndex) {
    // One change at a time: a second request while the curtain is up (a scene
    // key during the fade) would load twice and leave a fade trigger pending.
    if (CurtainOn()) {
        GetEngine().log().Write("screen fader: a scene change is under way; scene " + std::to_string(sceneIndex) +
                                " not loaded");
        return;
    }
    FadeOut([this, sceneIndex] { GetEngine().LoadScene(sceneIndex); });
}

std::string ScreenFader::State() const { return animator->CurrentStateName(); }

bool ScreenFader::CurtainOn() const { return curtain->ActiveInHierarchy(); }

void ScreenFader::OnSceneLoaded() {
    if (!IsActiveAndEnabled()) return;
    if (animator->IsInState("ScreenFader_Out")) FadeIn();
}
