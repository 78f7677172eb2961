#pragma once

// The first screen's start-up: 60 frames per second and the preference
// cipher on; the back key there offers to quit when no dialog takes it first.

#include "platform/InputStack.h"
#include "platform/Service.h"

namespace platform {
class Node;
}  // namespace platform

class FirstSceneController : public platform::Service<FirstSceneController, platform::ServicePolicy::NewestWins>,
                             public platform::InputHandler {
public:
    static constexpr int FRAME_RATE = 60;

    void Awake() override;
    void OnKeys(platform::KeyEdges& keys) override;

private:
    platform::InputRegistration input_;
};

// Places what the first screen carries (its controller and the game master)
// under `root`.
void AddFirstSceneObjects(platform::Node& root);
