#include "ads/ZorPanel.h"

#include <algorithm>

#include "ads/ZorGlobal.h"
#include "ads/ZorTools.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "ui/Layout.h"

using ZorType::Channel;

namespace {

// The rectangle of `node` set by its corner offsets from stretched anchors.
void SetOffsets(platform::Node& node, platform::Vec2 offsetMin, platform::Vec2 offsetMax) {
    platform::RectLayout l = node.Layout();
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    l.sizeDelta = offsetMax - offsetMin;
    l.anchoredPosition = {offsetMin.x + l.sizeDelta.x * l.pivot.x, offsetMin.y + l.sizeDelta.y * l.pivot.y};
    node.SetLayout(l);
}

void SetNativeSize(platform::Image& image) {
    if (image.GetPicture() == nullptr) return;
    image.GetNode().SetSizeDelta({static_cast<float>(image.GetPicture()->width),
                                        static_cast<float>(image.GetPicture()->height)});
}

}  // namespace

void ZorPanel::Awake() {
    REQUIRE_FIELD(content, "ZorPanel needs content");
    REQUIRE_FIELD(panel, "ZorPanel needs panel");
    REQUIRE_FIELD(close, "ZorPanel needs close");
    Adapt();
    if (platform::Node* area = TextArea()) {
        SetOffsets(*area, {static_cast<float>(config.left), static_cast<float>(config.bottom)},
                   {static_cast<float>(-config.right), static_cast<float>(-config.top)});
    }
    FlowContent();
}

// The notice flows to the text area's width and starts at its top.
void ZorPanel::FlowContent() {
    if (content == nullptr || panel == nullptr) return;
    const platform::Vec2 card = panel->GetNode().Layout().sizeDelta;
    const float width = card.x - static_cast<float>(config.left + config.right);
    const float height = card.y - static_cast<float>(config.top + config.bottom);
    // A closing sign (。，) never starts a line: the flow lets it hang up to one em past
    // the width, so the width leaves it that room inside the card, whose clip would cut it.
    const float em = content->GetFontSize();
    content->SetText(ui::FlowText(config.content, width - em, em));
    const float textH = std::min(height, ui::LineHeight(em) * static_cast<float>(platform::LineCount(content->GetText())));
    platform::Node& n = content->GetNode();
    if (&n == TextArea()) {
        const float bottom = card.y - static_cast<float>(config.top) - textH;
        SetOffsets(n, {static_cast<float>(config.left), bottom}, {static_cast<float>(-config.right), static_cast<float>(-config.top)});
    } else {
        n.SetAnchorMin({0, 1});
        n.SetAnchorMax({1, 1});
        n.SetPivot({0.5f, 1});
        n.SetAnchoredPosition({0, 0});
        n.SetSizeDelta({0, textH});
    }
}

void ZorPanel::Remap(const platform::CloneMap& map) {
    content = map.Map(content);
    panel = map.Map(panel);
    close = map.Map(close);
}

void ZorPanel::Adapt() {
    int slot = -1;
    switch (ZorGlobal::GetChannel()) {
        case Channel::HUAWEI:
            slot = 0;
            break;
        case Channel::XIAOMI:
            slot = 1;
            break;
        case Channel::VIVO:
            slot = 2;
            break;
        case Channel::OPPO:
            slot = 3;
            break;
        case Channel::P_4399:
            slot = 4;
            break;
        default:
            break;  // the look the layout set
    }
    if (slot >= 0 && static_cast<std::size_t>(slot) < configs.size()) config = configs[static_cast<std::size_t>(slot)];

    // The panel lives under the persistent overlay, so it already survives scene loads.
    platform::Engine& engine = GetEngine();
    panel->SetPicture(config.panel.Get());
    SetNativeSize(*panel);

    // Scale up to fill, never down.
    platform::Vec2 overlay{platform::Engine::kDesignWidth, platform::Engine::kDesignHeight};
    if (platform::Node* tools = engine.FindNode(ZorTools::OBJECT_NAME)) {
        if (const auto* zt = tools->GetComponent<ZorTools>()) overlay = zt->CanvasSize();
    }
    platform::Node& p = panel->GetNode();
    const platform::Vec2 size = p.Layout().sizeDelta;
    const platform::Vec2 screen = engine.device().ScreenSize();
    if (screen.x > screen.y) {
        const float target = 0.85f * overlay.y;
        if (size.y > 0 && size.y < target) p.SetScale({target / size.y, target / size.y});
    } else {
        const float target = 0.8f * overlay.x;
        if (size.x > 0 && size.x < target) p.SetScale({target / size.x, target / size.x});
    }

    content->SetColor(config.color == ZorWordColor::WHITE ? platform::Color::White() : platform::Color{0, 0, 0, 1});
    content->SetText(config.content);
    close->SetPicture(config.close.Get());
    SetNativeSize(*close);
}

void ZorPanel::ClosePanel() { GetNode().SetActive(false); }

platform::Node* ZorPanel::TextArea() const { return &content->GetNode(); }

void ZorPrivacyPolicy::Remap(const platform::CloneMap& map) {
    ZorPanel::Remap(map);
    maskView = map.Map(maskView);
}

platform::Node* ZorPrivacyPolicy::TextArea() const { return maskView != nullptr ? &maskView->GetNode() : nullptr; }
