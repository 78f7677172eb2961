#pragma once

// What an Animator plays: keyframed clips on nodes' opacity, scale and anchored
// position, and named states joined by transitions on triggers, bools or a clip's end.

#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Node;

enum class AnimProperty {
    Opacity,   // the target's Group alpha (value.x)
    Scale,     // layout.scale
    Position,  // layout.anchoredPosition
};

// How a track moves between two keys.
enum class Ease { Linear, In, Out, InOut };

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    Vec2 value;         // opacity keys use x
};

// One property of one node over time. A null target is the animator's own node.
struct AnimTrack {
    Node* target = nullptr;
    AnimProperty property = AnimProperty::Opacity;
    Ease ease = Ease::Linear;
    std::vector<Keyframe> keys;  // in time order

    struct OpacityKey {
        float time;
        float alpha;
    };
    static AnimTrack Opacity(Node* target, std::vector<OpacityKey> keys, Ease ease = Ease::Linear);
    static AnimTrack Scale(Node* target, std::vector<Keyframe> keys, Ease ease = Ease::Linear);
    static AnimTrack Position(Node* target, std::vector<Keyframe> keys, Ease ease = Ease::Linear);

    // The value at time t: held before the first key and after the last.
    Vec2 Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    std::vector<AnimTrack> tracks;
    bool loop = false;

    // The time of the last key of any track; a clip of one pose has length 0.
    float Length() const;
};

struct AnimTransition {
    enum class When { Trigger, Bool, ClipEnd };
    When when = When::ClipEnd;
    std::string parameter;  // Trigger and Bool
    bool value = true;      // Bool: taken while the bool has this value
    std::string to;

    static AnimTransition OnTrigger(std::string trigger, std::string to);
    static AnimTransition OnBool(std::string name, bool value, std::string to);
    static AnimTransition OnClipEnd(std::string to);
};

// A state plays its clip (none: it stands still, holding whatever was last applied)
// and leaves by the first of its transitions whose condition holds.
struct AnimState {
    std::string name;
    std::string clip;
    std::vector<AnimTransition> transitions;
};

struct AnimatorController {
    std::vector<AnimationClip> clips;
    std::vector<AnimState> states;
    std::string initialState;
    std::vector<std::string> triggers;
    std::map<std::string, bool> bools;  // name -> starting value

    const AnimState* FindState(const std::string& name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    // Wiring faults (unknown states, clips or parameters, a missing initial state), one line each.
    std::vector<std::string> Problems() const;
};

}  // namespace platform
