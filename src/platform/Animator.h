#pragma once

// Plays an AnimatorController on a node: named states, triggers and bools, and
// clips that move opacity, scale and anchored position over game time.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AnimatorController.h"
#include "platform/Component.h"

namespace platform {

// The clock is the engine's scaled time (a clip stands still at time scale 0)
// unless `unscaledTime` is set. A trigger or bool set on a running animator takes
// its transition at once, so a clip and a timer started by the same call end in the
// same frame; on an animator that has not run yet it waits for its first frame.
// An animator switched off for a frame or more starts again from its initial state.
class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    explicit Animator(AnimatorController c, bool unscaled = false);
    // A copy starts afresh from its controller, whatever the original was doing.
    Animator(const Animator& other);

    void Awake() override;
    void Update() override;
    void Remap(const CloneMap& map) override;

    // A trigger stays set until a transition consumes it (or it is reset).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // A clip is still moving its targets (a looping clip always is).
    bool IsPlaying() const;
    // Seconds spent in the current state.
    float StateTime() const { return ResetDue() ? 0.0f : static_cast<float>(stateTime_); }
    // The length of a clip of the controller; 0 when there is none of that name.
    float ClipLength(const std::string& clip) const;

    // Back to the initial state with the starting parameters, and the animated
    // properties put back as they were when the animator woke.
    void Rebind();
    // Enters a state from its start (its clip's first pose is applied at once).
    void Play(const std::string& state);

    AnimatorController controller;
    bool unscaledTime = false;

private:
    static constexpr std::size_t kNoState = static_cast<std::size_t>(-1);
    struct RestValue {
        Node* target;
        AnimProperty property;
        Vec2 value;
    };

    bool Running() const;
    bool ResetDue() const;
    void CatchUp();
    void ResetParameters();
    std::size_t IndexOf(const std::string& state) const;
    void Enter(std::size_t state, double startTime);
    void Settle();
    void TakeParameterTransitions();
    void Advance(double dt);
    const AnimationClip* CurrentClip() const;
    void ApplyPose();
    Node* Target(const AnimTrack& track) const;
    void Write(Node& target, AnimProperty property, Vec2 value) const;
    Vec2 Read(const Node& target, AnimProperty property) const;
    void Report(const std::string& problem) const;

    bool awake_ = false;
    std::size_t state_ = kNoState;
    double stateTime_ = 0.0;
    long long enteredFrame_ = -1;
    long long lastFrame_ = -1;  // the last frame the animator ran in
    bool settled_ = false;      // the current clip's last pose is applied and nothing moves
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::vector<RestValue> rest_;
    mutable std::set<std::string> reported_;  // each problem is logged once
};

}  // namespace platform
