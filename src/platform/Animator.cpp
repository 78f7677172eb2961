#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Node.h"

namespace platform {

namespace {

// Clip time is summed from float frame times; the engine's delayed tasks compare
// with a tolerance too, so a clip and a task of the same length end in one frame.
constexpr double kEndTolerance = 1e-5;

}  // namespace

Animator::Animator(AnimatorController c, bool unscaled) : controller(std::move(c)), unscaledTime(unscaled) {
    ResetParameters();
}

Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other), controller(other.controller), unscaledTime(other.unscaledTime) {
    ResetParameters();
}

void Animator::Remap(const CloneMap& map) {
    for (AnimationClip& clip : controller.clips)
        for (AnimTrack& track : clip.tracks) track.target = map.Map(track.target);
}

void Animator::Awake() {
    awake_ = true;
    for (const std::string& problem : controller.Problems()) Report(problem);
    // Remember the poses the clips will move, so Rebind can put them back.
    for (const AnimationClip& clip : controller.clips) {
        for (const AnimTrack& track : clip.tracks) {
            Node* target = Target(track);
            if (track.property == AnimProperty::Opacity && target->GetComponent<Group>() == nullptr)
                target->AddComponent<Group>();
            const bool known = std::any_of(rest_.begin(), rest_.end(), [&](const RestValue& r) {
                return r.target == target && r.property == track.property;
            });
            if (!known) rest_.push_back({target, track.property, Read(*target, track.property)});
        }
    }
    // A Play() or Rebind() before waking chose the state already.
    const std::size_t start = state_ != kNoState ? state_ : IndexOf(controller.initialState);
    if (start != kNoState) Enter(start, 0.0);
    Settle();  // triggers and bools set before waking
}

void Animator::Update() {
    CatchUp();
    const Time& time = GetEngine().time();
    lastFrame_ = time.frameCount;
    TakeParameterTransitions();
    // The frame a state is entered shows its first pose; its clock runs from the next.
    const double dt = time.frameCount > enteredFrame_ ? (unscaledTime ? time.unscaledDeltaTime : time.deltaTime) : 0.0;
    Advance(dt);
}

// ---- parameters ----

void Animator::SetTrigger(const std::string& name) {
    if (std::find(controller.triggers.begin(), controller.triggers.end(), name) == controller.triggers.end()) {
        Report("unknown trigger \"" + name + "\"");
        return;
    }
    CatchUp();
    triggers_.insert(name);
    if (Running()) Settle();
}

void Animator::ResetTrigger(const std::string& name) {
    CatchUp();
    triggers_.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    if (controller.bools.count(name) == 0) {
        Report("unknown bool \"" + name + "\"");
        return;
    }
    CatchUp();
    bools_[name] = value;
    if (Running()) Settle();
}

bool Animator::GetBool(const std::string& name) const {
    const std::map<std::string, bool>& values = ResetDue() ? controller.bools : bools_;
    const auto it = values.find(name);
    return it != values.end() && it->second;
}

void Animator::ResetParameters() {
    triggers_.clear();
    bools_ = controller.bools;
}

// ---- state ----

const std::string& Animator::CurrentStateName() const {
    if (state_ == kNoState || ResetDue()) return controller.initialState;
    return controller.states[state_].name;
}

bool Animator::IsPlaying() const {
    return Running() && !ResetDue() && !settled_ && CurrentClip() != nullptr && CurrentClip()->Length() > 0.0f;
}

float Animator::ClipLength(const std::string& clip) const {
    if (const AnimationClip* c = controller.FindClip(clip)) return c->Length();
    Report("unknown clip \"" + clip + "\"");
    return 0.0f;
}

void Animator::Rebind() {
    if (awake_)
        for (const RestValue& r : rest_) Write(*r.target, r.property, r.value);
    ResetParameters();
    const std::size_t index = IndexOf(controller.initialState);
    if (awake_ && index != kNoState)
        Enter(index, 0.0);
    else
        state_ = index;
}

void Animator::Play(const std::string& state) {
    const std::size_t index = IndexOf(state);
    if (index == kNoState) {
        Report("unknown state \"" + state + "\"");
        return;
    }
    CatchUp();
    if (awake_)
        Enter(index, 0.0);
    else
        state_ = index;
}

bool Animator::Running() const { return awake_ && IsActiveAndEnabled(); }

bool Animator::ResetDue() const {
    return Running() && lastFrame_ >= 0 && GetEngine().time().frameCount > lastFrame_ + 1;
}

void Animator::CatchUp() {
    if (!ResetDue()) return;
    Rebind();
    // Counts as having run this frame: caught up from outside the update pass
    // (a delayed task, a listener), the next frame must not start it over again.
    lastFrame_ = GetEngine().time().frameCount;
}

void Animator::Enter(std::size_t state, double startTime) {
    state_ = state;
    stateTime_ = startTime;
    settled_ = false;
    const Engine* engine = GetNode().GetEngine();
    enteredFrame_ = engine != nullptr ? engine->time().frameCount : -1;
    ApplyPose();
}

void Animator::Settle() {
    TakeParameterTransitions();
    Advance(0.0);
}

void Animator::TakeParameterTransitions() {
    // Bounded, so two states whose bools send each other back and forth cannot hang a frame.
    for (std::size_t hops = 0; hops <= controller.states.size() && state_ != kNoState; ++hops) {
        const AnimTransition* taken = nullptr;
        for (const AnimTransition& t : controller.states[state_].transitions) {
            if (t.when == AnimTransition::When::Trigger && triggers_.count(t.parameter) != 0) {
                triggers_.erase(t.parameter);
                taken = &t;
            } else if (t.when == AnimTransition::When::Bool) {
                const auto it = bools_.find(t.parameter);
                if (it != bools_.end() && it->second == t.value) taken = &t;
            }
            if (taken != nullptr) break;
        }
        if (taken == nullptr) return;
        const std::size_t next = IndexOf(taken->to);
        if (next == kNoState) return;
        Enter(next, 0.0);
    }
}

void Animator::Advance(double dt) {
    const AnimationClip* clip = CurrentClip();
    if (clip == nullptr) return;
    if (!settled_) stateTime_ += dt;
    for (std::size_t hops = 0; hops <= controller.states.size(); ++hops) {
        clip = CurrentClip();
        if (clip == nullptr || clip->loop || stateTime_ + kEndTolerance < clip->Length()) break;
        const AnimTransition* end = nullptr;
        for (const AnimTransition& t : controller.states[state_].transitions)
            if (t.when == AnimTransition::When::ClipEnd) end = &t;
        const std::size_t next = end != nullptr ? IndexOf(end->to) : kNoState;
        if (next == kNoState) break;
        const double leftover = std::max(0.0, stateTime_ - clip->Length());
        ApplyPose();  // the clip's last pose, which a next state without a clip holds
        Enter(next, leftover);
    }
    ApplyPose();
}

// ---- poses ----

std::size_t Animator::IndexOf(const std::string& state) const {
    const AnimState* s = controller.FindState(state);
    return s != nullptr ? static_cast<std::size_t>(s - controller.states.data()) : kNoState;
}

const AnimationClip* Animator::CurrentClip() const {
    if (state_ == kNoState || controller.states[state_].clip.empty()) return nullptr;
    return controller.FindClip(controller.states[state_].clip);
}

void Animator::ApplyPose() {
    const AnimationClip* clip = CurrentClip();
    if (clip == nullptr || settled_) return;
    const double length = clip->Length();
    double t = stateTime_;
    if (clip->loop && length > 0.0)
        t = std::fmod(t, length);
    else if (t + kEndTolerance >= length)
        t = length;
    for (const AnimTrack& track : clip->tracks)
        if (!track.keys.empty()) Write(*Target(track), track.property, track.Sample(static_cast<float>(t)));
    // Once the last pose is down nothing moves, so the frames that follow paint the same picture.
    if (!clip->loop && t >= length) settled_ = true;
}

Node* Animator::Target(const AnimTrack& track) const { return track.target != nullptr ? track.target : &GetNode(); }

void Animator::Write(Node& target, AnimProperty property, Vec2 value) const {
    switch (property) {
        case AnimProperty::Opacity:
            if (auto* g = target.GetComponent<Group>()) g->SetAlpha(value.x);
            break;
        case AnimProperty::Scale:
            target.SetScale(value);
            break;
        case AnimProperty::Position:
            target.SetAnchoredPosition(value);
            break;
    }
}

Vec2 Animator::Read(const Node& target, AnimProperty property) const {
    switch (property) {
        case AnimProperty::Opacity: {
            const auto* g = target.GetComponent<Group>();
            const float a = g != nullptr ? g->GetAlpha() : 1.0f;
            return {a, a};
        }
        case AnimProperty::Scale:
            return target.Layout().scale;
        case AnimProperty::Position:
            return target.Layout().anchoredPosition;
    }
    return {};
}

void Animator::Report(const std::string& problem) const {
    if (!reported_.insert(problem).second) return;
    if (Engine::instance == nullptr) return;
    const std::string where = awake_ ? "animator on \"" + GetNode().Name() + "\": " : "animator: ";
    Engine::instance->log().Write(where + problem);
}

}  // namespace platform
