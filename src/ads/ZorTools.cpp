#include "ads/ZorTools.h"

#include <algorithm>
#include <cmath>

#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"

void ZorTools::Awake() {
    REQUIRE_FIELD(canvas, "ZorTools needs canvas");
    REQUIRE_FIELD(Toast, "ZorTools needs the Toast template");
    platform::Engine& engine = GetEngine();
    for (const auto& child : engine.PersistentRoot().Children()) {
        if (child.get() != &GetNode() && child->Name() == OBJECT_NAME && !child->IsMarkedForDestroy()) {
            engine.Destroy(GetNode());
            return;
        }
    }
    GetNode().SetName(OBJECT_NAME);
    matchWidthOrHeight = MatchFactor(engine.device().ScreenSize());
    const float scale = CanvasScale(matchWidthOrHeight);
    canvas->SetScale({scale, scale});
    canvas->SetSizeDelta({platform::Engine::kDesignWidth / scale, platform::Engine::kDesignHeight / scale});
    engine.DontDestroyOnLoad(GetNode());
}

void ZorTools::Remap(const platform::CloneMap& map) {
    privacyPolicy = map.Map(privacyPolicy);
    privacyPolicyObj = map.Map(privacyPolicyObj);
    AgeAppropriateTips = map.Map(AgeAppropriateTips);
    AgeAppropriateTipsObj = map.Map(AgeAppropriateTipsObj);
    Toast = map.Map(Toast);
    canvas = map.Map(canvas);
}

void ZorTools::OnMessage(const std::string& method, const std::string& /*arg*/) {
    if (method == "ShowPrivacyPolicy")
        ShowPrivacyPolicy();
    else if (method == "ShowAgeAppropriateTips")
        ShowAgeAppropriateTips();
}

float ZorTools::MatchFactor(platform::Vec2 screenPixels) {
    const float longer = screenPixels.x > screenPixels.y ? screenPixels.x : screenPixels.y;
    if (longer <= 0.0f) return 0.0f;
    return 1.0f - REFERENCE_HEIGHT / longer;
}

float ZorTools::CanvasScale(float matchWidthOrHeight) {
    // Like a lerp, the factor only blends between the two ratios: a screen
    // shorter than the reference (a factor below 0) matches the width.
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(platform::Engine::kDesignWidth / REFERENCE_WIDTH);
    const float byHeight = std::log2(platform::Engine::kDesignHeight / REFERENCE_HEIGHT);
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

platform::Vec2 ZorTools::CanvasSize() const { return canvas->Layout().sizeDelta; }

void ZorTools::ShowToast(const std::string& msg, int fontSize) {
    platform::Node& toast = GetEngine().Instantiate(*Toast, canvas);
    toast.SetActive(true);
    if (auto* text = toast.GetComponentInChildren<platform::Text>()) {
        text->SetText(msg);
        text->SetFontSize(static_cast<float>(fontSize));
    }
}

platform::Node* ZorTools::ShowPanel(platform::Node* templ, platform::Node*& made) {
    if (made == nullptr) {
        if (templ == nullptr) return nullptr;
        made = &GetEngine().Instantiate(*templ, canvas);
        // Fills the overlay: both corner offsets 0 ...
        made->SetAnchorMin({0, 0});
        made->SetAnchorMax({1, 1});
        made->SetAnchoredPosition({0, 0});
        made->SetSizeDelta({0, 0});
    }
    // ... and past it to the screen's edges, which the design area does not reach.
    CoverView(*made);
    made->SetScale({1, 1});
    made->SetActive(true);
    made->SetAsLastSibling();
    return made;
}

void ZorTools::CoverView(platform::Node& panel) const {
    if (canvas == nullptr) return;
    const platform::Vec2 view = GetEngine().ViewSize();
    const float scale = canvas->Layout().scale.x;
    if (scale <= 0) return;
    panel.SetSizeDelta({(view.x - platform::Engine::kDesignWidth) / scale,
                              (view.y - platform::Engine::kDesignHeight) / scale});
}

void ZorTools::Update() {
    for (platform::Node* panel : {privacyPolicyObj, AgeAppropriateTipsObj})
        if (panel != nullptr && panel->ActiveSelf()) CoverView(*panel);
}

void ZorTools::ShowPrivacyPolicy() { ShowPanel(privacyPolicy, privacyPolicyObj); }
void ZorTools::ShowAgeAppropriateTips() { ShowPanel(AgeAppropriateTips, AgeAppropriateTipsObj); }
