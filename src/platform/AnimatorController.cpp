#include "platform/AnimatorController.h"

#include <algorithm>
#include <set>

namespace platform {

namespace {

float Eased(Ease ease, float u) {
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::In:
            return u * u;
        case Ease::Out:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOut:
            return u * u * (3.0f - 2.0f * u);
    }
    return u;
}

AnimTrack Make(Node* target, AnimProperty property, std::vector<Keyframe> keys, Ease ease) {
    AnimTrack t;
    t.target = target;
    t.property = property;
    t.ease = ease;
    t.keys = std::move(keys);
    return t;
}

}  // namespace

AnimTrack AnimTrack::Opacity(Node* target, std::vector<OpacityKey> keys, Ease ease) {
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (const OpacityKey& k : keys) frames.push_back({k.time, {k.alpha, k.alpha}});
    return Make(target, AnimProperty::Opacity, std::move(frames), ease);
}

AnimTrack AnimTrack::Scale(Node* target, std::vector<Keyframe> keys, Ease ease) {
    return Make(target, AnimProperty::Scale, std::move(keys), ease);
}

AnimTrack AnimTrack::Position(Node* target, std::vector<Keyframe> keys, Ease ease) {
    return Make(target, AnimProperty::Position, std::move(keys), ease);
}

Vec2 AnimTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (i + 1 < keys.size() && keys[i].time <= t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? Eased(ease, (t - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::Length() const {
    float length = 0.0f;
    for (const AnimTrack& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    return length;
}

AnimTransition AnimTransition::OnTrigger(std::string trigger, std::string to) {
    return {When::Trigger, std::move(trigger), true, std::move(to)};
}

AnimTransition AnimTransition::OnBool(std::string name, bool value, std::string to) {
    return {When::Bool, std::move(name), value, std::move(to)};
}

AnimTransition AnimTransition::OnClipEnd(std::string to) { return {When::ClipEnd, {}, true, std::move(to)}; }

const AnimState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    if (FindState(initialState) == nullptr) out.push_back("initial state \"" + initialState + "\" does not exist");
    std::set<std::string> seen;
    for (const AnimState& s : states) {
        if (!seen.insert(s.name).second) out.push_back("state \"" + s.name + "\" is defined twice");
        const AnimationClip* clip = s.clip.empty() ? nullptr : FindClip(s.clip);
        if (!s.clip.empty() && clip == nullptr)
            out.push_back("state \"" + s.name + "\" plays clip \"" + s.clip + "\", which does not exist");
        for (const AnimTransition& t : s.transitions) {
            const std::string from = "state \"" + s.name + "\": ";
            if (FindState(t.to) == nullptr) out.push_back(from + "transition to unknown state \"" + t.to + "\"");
            if (t.when == AnimTransition::When::Trigger &&
                std::find(triggers.begin(), triggers.end(), t.parameter) == triggers.end())
                out.push_back(from + "trigger \"" + t.parameter + "\" is not declared");
            if (t.when == AnimTransition::When::Bool && bools.count(t.parameter) == 0)
                out.push_back(from + "bool \"" + t.parameter + "\" is not declared");
            if (t.when == AnimTransition::When::ClipEnd && (s.clip.empty() || (clip != nullptr && clip->loop)))
                out.push_back(from + "waits for the end of a clip that never ends");
        }
    }
    for (const AnimationClip& c : clips)
        for (const AnimTrack& t : c.tracks)
            if (!std::is_sorted(t.keys.begin(), t.keys.end(),
                                [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }))
                out.push_back("clip \"" + c.name + "\" has keys out of time order");
    return out;
}

}  // namespace platform
