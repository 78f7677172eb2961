#include "ui/Animations.h"

#include "platform/Node.h"

namespace ui {

using platform::AnimationClip;
using platform::AnimatorController;
using platform::AnimState;
using platform::AnimTrack;
using platform::AnimTransition;
using platform::Ease;
using platform::Node;
using platform::Vec2;

namespace {

Vec2 Uniform(float s) { return {s, s}; }

}  // namespace

AnimatorController DialogAnimation(Node* panel) {
    AnimatorController c;
    c.clips.push_back(AnimationClip{
        "show",
        {AnimTrack::Opacity(panel, {{0.0f, 0.0f}, {0.15f, 1.0f}}),
         AnimTrack::Scale(panel, {{0.0f, Uniform(0.7f)}, {0.2f, Uniform(1.05f)}, {0.3f, Uniform(1.0f)}}, Ease::Out)},
        false});
    c.clips.push_back(AnimationClip{"hide",
                                    {AnimTrack::Opacity(panel, {{0.0f, 1.0f}, {0.2f, 0.0f}}),
                                     AnimTrack::Scale(panel, {{0.0f, Uniform(1.0f)}, {0.2f, Uniform(0.7f)}}, Ease::In)},
                                    false});
    c.states = {
        AnimState{"Idle", "", {AnimTransition::OnTrigger("show", "Show"), AnimTransition::OnTrigger("hide", "Hide")}},
        AnimState{"Show", "show", {AnimTransition::OnClipEnd("Idle")}},
        AnimState{"Hide", "hide", {AnimTransition::OnClipEnd("Idle")}},
    };
    c.initialState = "Idle";
    c.triggers = {"show", "hide"};
    return c;
}

AnimatorController FaderAnimation(Node* curtain, float seconds) {
    AnimatorController c;
    c.clips.push_back(AnimationClip{"fade_out", {AnimTrack::Opacity(curtain, {{0.0f, 0.0f}, {seconds, 1.0f}})}, false});
    c.clips.push_back(AnimationClip{"fade_in", {AnimTrack::Opacity(curtain, {{0.0f, 1.0f}, {seconds, 0.0f}})}, false});
    c.states = {
        AnimState{"ScreenFader_In", "", {AnimTransition::OnTrigger("fade_out", "FadeOut")}},
        AnimState{"FadeOut", "fade_out", {AnimTransition::OnClipEnd("ScreenFader_Out")}},
        AnimState{"ScreenFader_Out", "", {AnimTransition::OnTrigger("fade_in", "FadeIn")}},
        AnimState{"FadeIn", "fade_in", {AnimTransition::OnClipEnd("ScreenFader_In")}},
    };
    c.initialState = "ScreenFader_In";
    c.triggers = {"fade_out", "fade_in"};
    return c;
}

AnimatorController ToastAnimation(Node& banner) {
    const Vec2 rest = banner.Layout().anchoredPosition;
    const Vec2 below = rest + Vec2{0.0f, -30.0f};
    AnimatorController c;
    c.clips.push_back(AnimationClip{"hidden", {AnimTrack::Opacity(&banner, {{0.0f, 0.0f}})}, false});
    c.clips.push_back(AnimationClip{"show",
                                    {AnimTrack::Opacity(&banner, {{0.0f, 0.0f}, {0.25f, 1.0f}}),
                                     AnimTrack::Position(&banner, {{0.0f, below}, {0.25f, rest}}, Ease::Out)},
                                    false});
    c.clips.push_back(AnimationClip{"hide", {AnimTrack::Opacity(&banner, {{0.0f, 1.0f}, {0.3f, 0.0f}})}, false});
    c.states = {
        AnimState{"Hidden", "hidden", {AnimTransition::OnBool("show", true, "Shown")}},
        AnimState{"Shown", "show", {AnimTransition::OnBool("show", false, "Hiding")}},
        AnimState{
            "Hiding", "hide", {AnimTransition::OnBool("show", true, "Shown"), AnimTransition::OnClipEnd("Hidden")}},
    };
    c.initialState = "Hidden";
    c.bools = {{"show", false}};
    return c;
}

AnimatorController StarAnimation(Node* star) {
    AnimatorController c;
    c.clips.push_back(AnimationClip{
        "off", {AnimTrack::Opacity(star, {{0.0f, 0.0f}}), AnimTrack::Scale(star, {{0.0f, Uniform(0.0f)}})}, false});
    c.clips.push_back(AnimationClip{
        "show",
        {AnimTrack::Opacity(star, {{0.0f, 0.0f}, {0.1f, 1.0f}}),
         AnimTrack::Scale(star, {{0.0f, Uniform(0.0f)}, {0.2f, Uniform(1.3f)}, {0.35f, Uniform(1.0f)}}, Ease::Out)},
        false});
    c.states = {
        AnimState{"Off", "off", {AnimTransition::OnTrigger("show", "Show")}},
        AnimState{"Show", "show", {AnimTransition::OnClipEnd("On")}},
        AnimState{"On", "", {}},
    };
    c.initialState = "Off";
    c.triggers = {"show"};
    return c;
}

AnimatorController FadeAwayAnimation(Node* target, float seconds, float growth) {
    AnimatorController c;
    c.clips.push_back(
        AnimationClip{"fade",
                      {AnimTrack::Opacity(target, {{0.0f, 1.0f}, {seconds, 0.0f}}),
                       AnimTrack::Scale(target, {{0.0f, Uniform(1.0f)}, {seconds, Uniform(1.0f + growth)}})},
                      false});
    c.states = {AnimState{"Fade", "fade", {}}};
    c.initialState = "Fade";
    return c;
}

}  // namespace ui
