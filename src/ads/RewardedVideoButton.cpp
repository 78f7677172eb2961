#include "ads/RewardedVideoButton.h"

#include <string>

#include "ads/ZorGlobal.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "progress/CurrencyController.h"
#include "progress/PlaySfx.h"
#include "ui/Palette.h"
#include "ui/Toast.h"
#include "ui/Widgets.h"

void RewardedVideoButton::Awake() {
    if (auto* button = GetNode().GetComponent<platform::Button>())
        button->AddListener(this, &RewardedVideoButton::OnClick);
}

void RewardedVideoButton::OnClick() {
    PlayButtonSound();
    // The reward belongs to the wallet, not to this button: a video watched to
    // its end pays even when the shop or dialog that asked has closed meanwhile.
    ZorGlobal::StartAds().CallAds("video", ZorResolve::Callback::Unowned(&RewardedVideoButton::GrantReward), nullptr);
}

void RewardedVideoButton::OnUserEarnedReward() { GrantReward(); }

void RewardedVideoButton::GrantReward() {
    CurrencyController::CreditBalance(REWARD);
    // The toast goes to whatever screen is up; the persistent one outlives them all.
    if (Toast::instance != nullptr)
        Toast::instance->ShowMessage("你获得了 " + std::to_string(REWARD) + " " + CurrencyController::CURRENCY_NAME,
                                     3.0f);
}

std::unique_ptr<platform::Node> MakeRewardedVideoButton(const std::string& name, platform::Vec2 anchor,
                                                        platform::Vec2 position, platform::Vec2 size) {
    auto node = ui::MakeNode(name, anchor, position, size);
    constexpr ui::Gradient kVideo{platform::Color::Rgb(255, 120, 170), platform::Color::Rgb(214, 60, 120)};
    ui::AddButtonFace(*node, "看视频 +" + std::to_string(RewardedVideoButton::REWARD), size.y * 0.42f, kVideo,
                      static_cast<int>(size.y / 2.6f));
    node->AddComponent<RewardedVideoButton>();
    return node;
}

std::unique_ptr<platform::Node> MakeRewardedVideoButton(const std::string& name, platform::Vec2 size) {
    return MakeRewardedVideoButton(name, {0.5f, 0.5f}, {0, 0}, size);
}
