#include "ads/ZorBtn.h"

#include "ads/ZorGlobal.h"
#include "ads/ZorTools.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"

bool ZorBtn::ForThisChannel() const { return channel == ZorType::Channel::NONE || channel == ZorGlobal::GetChannel(); }

void ZorBtn::Start() {
    // Taps come through the input stack like every control's, whatever the channel.
    if (useType == UseType::COLLISION) GetEngine().onPointerDown.Add(*this, &ZorBtn::OnPointerDown);
    if (!ForThisChannel()) {
        GetNode().SetActive(isActive);
        return;
    }
    if (useType != UseType::UGUI) return;
    auto* button = GetNode().GetComponent<platform::Button>();
    if (button == nullptr) button = &GetNode().AddComponent<platform::Button>();
    button->AddListener(this, &ZorBtn::OnClick);
}

void ZorBtn::Update() {
    platform::Engine& engine = GetEngine();
    const long long frame = engine.time().frameCount;
    // The engine calls Update only while the object is active, so a frame
    // skipped since the last one means it has just become active again.
    if (frame != lastFrame_ + 1 && ForThisChannel() && btnType == BtnType::ACCOMPANYING) Request();
    lastFrame_ = frame;
}

void ZorBtn::OnPointerDown(const platform::Node* hit) {
    if (hit == &GetNode() && IsActiveAndEnabled()) OnClick();
}

void ZorBtn::Request() {
    ZorResolve::Callback then;
    if (!callBack.empty()) {
        then =
            ZorResolve::Callback(this, [](ZorBtn& b) { ZorGlobal::StartAds().CallAds(b.callBack, nullptr, nullptr); });
    }
    ZorGlobal::StartAds().CallAds(key, then, nullptr);
}

void ZorBtn::OnClick() {
    platform::Engine& engine = GetEngine();
    switch (btnType) {
        case BtnType::AGE:
            engine.SendMessage(ZorTools::OBJECT_NAME, "ShowAgeAppropriateTips", "");
            break;
        case BtnType::PRIVACY:
            engine.SendMessage(ZorTools::OBJECT_NAME, "ShowPrivacyPolicy", "");
            break;
        case BtnType::AD_CLICK_EVENT:
            Request();
            break;
        case BtnType::ACCOMPANYING:
            break;
        case BtnType::MORE_GAME:
            ZorGlobal::MoreGame();
            break;
    }
}
