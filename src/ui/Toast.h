#pragma once

// A one-line message banner that shows queued messages one after another: each
// stays up for its own time, then takes one second to leave before the next.
// It lives with the persistent objects so a message survives a scene load;
// the first one made is the one shown (a later copy destroys itself).

#include <deque>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/Service.h"

namespace platform {
class Animator;
class Node;
}  // namespace platform

class Toast : public platform::Service<Toast, platform::ServicePolicy::FirstWins> {
public:
    struct AToast {
        std::string msg;
        float time = 2.0f;
    };

    static constexpr double HIDE_TIME = 1.0;  // from the fade-out's start to the next message
    static constexpr float PADDING = 30.0f;   // the background's width beyond the text's

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;

    void ShowMessage(const std::string& msg, float time = 2.0f);
    void ShowOldestToast();
    void Hide();
    void CompleteHiding();
    bool IsShowing() const { return isShowing; }
    // The message on screen now; empty when none is.
    std::string ShownText() const;

    nlohmann::json Inspect() const;

    // Layout: the banner's background, resized to fit the text, and the message line.
    platform::Node* backgroundTransform = nullptr;
    platform::Node* messageTransform = nullptr;
    // Flag "show" fades the banner in and out; taken from the toast's own object when not set.
    platform::Animator* anim = nullptr;

    bool isShowing = false;
    std::deque<AToast> queue;

private:
    void SetChildrenActive(bool on);
    void FitBackground();
};
