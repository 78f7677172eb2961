#include "screens/MenuWidgets.h"

#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyBallance.h"
#include "screens/ScreenArt.h"
#include "ui/Widgets.h"

namespace screens {

using platform::Color;
using platform::Node;
using platform::Vec2;

namespace {

NodePtr CentredAt(const std::string& name, Vec2 centre, Vec2 size) { return ui::MakeNode(name, {0, 0}, centre, size); }

// Greyed and half see-through: plainly not a button to press.
constexpr Color kDisabledArrow{0.55f, 0.58f, 0.7f, 0.4f};

}  // namespace

NodePtr MakeDesignArea(const std::string& name) {
    return ui::MakeNode(name, {0.5f, 0.5f}, {0, 0}, {platform::Engine::kDesignWidth, platform::Engine::kDesignHeight});
}

NodePtr MakeTopBar(const std::string& name) {
    return ui::MakeNode(name, {0.5f, 1.0f}, {0, 0}, {platform::Engine::kDesignWidth, kTopBarHeight}, {0.5f, 1.0f});
}

NodePtr MakeCoinPill(Vec2 centre, float width) {
    auto pill = CentredAt("coinPill", centre, {width, 50});
    ui::AddImage(*pill, Color::White(), platform::art::Panel(Color::Rgb(36, 40, 92), Color::Rgb(24, 28, 66), 25));
    pill->AddChild(ui::MakeGemIcon("coinIcon", {0, 0.5f}, {27, 0}, 40));
    auto& label = ui::AddLabel(*pill, "coinText", "0", 28, ui::palette::kGold, 50, 4, width - 62, 42, true);
    label.GetNode().AddComponent<CurrencyBallance>();
    return pill;
}

NodePtr MakeArrowButton(const std::string& name, bool right, Vec2 centre, float size) {
    auto n = CentredAt(name, centre, {size, size});
    ui::AddImage(*n, Color::White(), art::ArrowButton(right), true);
    n->AddComponent<platform::Button>();
    return n;
}

void SetArrowEnabled(Node* arrow, bool enabled) {
    if (arrow == nullptr) return;
    if (auto* image = arrow->GetComponent<platform::Image>()) image->SetColor(enabled ? Color::White() : kDisabledArrow);
    if (auto* button = arrow->GetComponent<platform::Button>()) button->interactable = enabled;
}

bool ArrowEnabled(const Node* arrow) {
    const auto* button = arrow != nullptr ? arrow->GetComponent<platform::Button>() : nullptr;
    return button != nullptr && button->interactable;
}

NodePtr MakeCaptionButton(const std::string& name, const std::string& caption, Vec2 centre, Vec2 size,
                          ui::Gradient face, float fontSize) {
    auto n = CentredAt(name, centre, size);
    ui::AddButtonFace(*n, caption, fontSize, face, static_cast<int>(size.y / 2.6f));
    return n;
}

platform::Button& Clicks(Node& node) { return *node.GetComponent<platform::Button>(); }

NodePtr MakeStarIcon(const std::string& name, float x, float y, float size) {
    auto n = ui::MakeBox(name, x, y, size, size);
    ui::AddImage(*n, Color::White(), platform::art::Star(static_cast<int>(size * 2), ui::palette::kGold));
    return n;
}

}  // namespace screens
