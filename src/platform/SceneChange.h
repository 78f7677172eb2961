#pragma once

// A screen change as a request: the scene to load and the transition to show
// on the way. The engine hands it to the component that plays that transition
// (the fader plays Fade); a Cut, or a transition nobody plays, loads directly.

namespace platform {

enum class SceneTransition { Cut, Fade };

struct SceneChange {
    int scene = 0;
    SceneTransition transition = SceneTransition::Cut;
};

// Plays one kind of transition: covers the screen, asks the engine to load
// `change.scene` (Engine::LoadScene) and uncovers the new one.
class SceneTransitionPlayer {
public:
    virtual ~SceneTransitionPlayer() = default;
    virtual void Play(const SceneChange& change) = 0;
};

}  // namespace platform
