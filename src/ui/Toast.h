#pragma once

// A one-line message banner that shows queued messages one after another.
// It lives with the persistent objects so a message survives a scene load;
// the first one made is the one shown (a later copy destroys itself).

#include <deque>
#include <string>

#include "platform/Service.h"

namespace platform {
class Node;
}  // namespace platform

class Toast : public platform::Service<Toast, platform::ServicePolicy::FirstWins> {
public:
    struct AToast {
        std::string msg;
        float time = 2.0f;
    };

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;

    void ShowMessage(const std::string& msg, float time = 2.0f);
    void ShowOldestToast();
    void Hide();
    void CompleteHiding();
    bool IsShowing() const { return isShowing; }

    // Layout: the message text and the background resized to fit it.
    platform::Node* messageText = nullptr;
    platform::Node* background = nullptr;

    bool isShowing = false;
    std::deque<AToast> queue;

private:
    void SetChildrenActive(bool on);
    void FitBackground();
};
