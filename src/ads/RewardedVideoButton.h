#pragma once

// The rewarded-video button: asks for the "video" ad and credits 120 coins
// once the SDK reports the video watched to its end (at once on channel NONE).

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class Node;
}  // namespace platform

class RewardedVideoButton : public platform::ComponentT<RewardedVideoButton> {
public:
    static constexpr int REWARD = 120;

    // Binds the click of the button on this node.
    void Awake() override;

    void OnClick();
    void OnUserEarnedReward();
    // The credit and its toast, with no button needed.
    static void GrantReward();
};

// A ready-made rewarded-video button ("看视频 +120"), for the dialogs and
// panels where a player looks for coins: place it with anchor, position and size.
std::unique_ptr<platform::Node> MakeRewardedVideoButton(const std::string& name, platform::Vec2 anchor,
                                                        platform::Vec2 position, platform::Vec2 size);
// The same of `size`, for a layout to place.
std::unique_ptr<platform::Node> MakeRewardedVideoButton(const std::string& name, platform::Vec2 size);
