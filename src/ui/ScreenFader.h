#pragma once

// The fading curtain of a scene change: closes over the screen, lets the next
// scene load behind it and opens again. It lives with the persistent objects;
// the first one made is the one used (a later copy destroys itself).

#include <functional>
#include <string>

#include "platform/SceneChange.h"
#include "platform/Service.h"

namespace platform {
class Animator;
class Node;
}  // namespace platform

// It plays the engine's Fade transition, so a faded scene change finds it
// through the request rather than by name.
class ScreenFader : public platform::Service<ScreenFader, platform::ServicePolicy::FirstWins>,
                    public platform::SceneTransitionPlayer {
public:
    static constexpr float DURATION = 0.37f;  // each way

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;

    // Closes the curtain; `onComplete` runs once it is closed.
    void FadeOut(std::function<void()> onComplete = nullptr);
    // Opens it; once open the curtain is switched off and `onComplete` runs.
    void FadeIn(std::function<void()> onComplete = nullptr);
    // Closes the curtain, then loads the scene (it opens again on the new scene).
    // Ignored while a change is under way (the curtain is up).
    void GotoScene(int sceneIndex);
    // A faded scene change handed over by the engine.
    void Play(const platform::SceneChange& change) override { GotoScene(change.scene); }

    // The animator's state ("ScreenFader_In", "FadeOut", "ScreenFader_Out", "FadeIn").
    std::string State() const;
    bool CurtainOn() const;

    // Layout: the full-screen curtain (an image under a group whose opacity the
    // animator moves) and the animator playing the fades.
    platform::Node* curtain = nullptr;
    platform::Animator* animator = nullptr;

private:
    void OnSceneLoaded();
};
