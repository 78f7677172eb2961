#pragma once

// Ready-made animator controllers for the screens: the dialog pop, the fading
// curtain, the toast banner, the end panel's stars and the cleared-cell effect.
// A null target is the node the Animator sits on.

#include "platform/AnimatorController.h"

namespace ui {

// Dialog: starts in "Idle" and returns there after each clip; trigger "show"
// pops the panel in (scale and opacity), "hide" shrinks and fades it out. The
// length of clip "hide" is the delay before a closing dialog is destroyed.
platform::AnimatorController DialogAnimation(platform::Node* panel = nullptr);

// The screen curtain: trigger "fade_out" closes it (opacity 0 to 1) into state
// "ScreenFader_Out", "fade_in" opens it again into "ScreenFader_In"; each fade
// takes `seconds`. A fade asked for during the other one follows it.
inline constexpr float kFadeSeconds = 0.37f;
platform::AnimatorController FaderAnimation(platform::Node* curtain = nullptr, float seconds = kFadeSeconds);

// Toast banner: while bool "show" is true it is shown (fades in rising to the
// place it has now), when false it fades out into "Hidden".
platform::AnimatorController ToastAnimation(platform::Node& banner);

// End-panel star: "Off" (hidden) until trigger "show" pops it in; it stays "On".
// Rebind() puts it back to "Off".
platform::AnimatorController StarAnimation(platform::Node* star = nullptr);

// Fades the target out while it swells by `growth`, over `seconds`, once.
platform::AnimatorController FadeAwayAnimation(platform::Node* target, float seconds, float growth);

}  // namespace ui
