#include "screens/MenuWidgets.h"

#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyBallance.h"
#include "screens/ScreenArt.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

namespace screens {

using platform::Color;
using platform::Node;
using platform::Vec2;

namespace {

// Greyed and half see-through: plainly not a button to press.
constexpr Color kDisabledArrow{0.55f, 0.58f, 0.7f, 0.4f};

}  // namespace

NodePtr MakeCoinPill(float width) {
    auto pill = ui::MakeSized("coinPill", {width, 50});
    ui::AddImage(*pill, Color::White(), platform::art::Panel(Color::Rgb(36, 40, 92), Color::Rgb(24, 28, 66), 25));
    auto gem = ui::MakeGemIcon("coinIcon", 40);
    ui::Anchor(*gem, {40, 40}, {0, 0.5f}, {7, 0});
    pill->AddChild(std::move(gem));
    // The balance right of the gem.
    auto& label = ui::AddLabel(*pill, "coinText", "0", 28, ui::palette::kGold, {width - 62, 42}, true);
    ui::Anchor(label.GetNode(), {width - 62, 42}, {1, 0.5f}, {12, 0});
    label.GetNode().AddComponent<CurrencyBallance>();
    return pill;
}

NodePtr MakeArrowButton(const std::string& name, bool right, float size) {
    auto n = ui::MakeSized(name, {size, size});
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

NodePtr MakeCaptionButton(const std::string& name, const std::string& caption, Vec2 size, ui::Gradient face,
                          float fontSize) {
    auto n = ui::MakeSized(name, size);
    ui::AddButtonFace(*n, caption, fontSize, face, static_cast<int>(size.y / 2.6f));
    return n;
}

platform::Button& Clicks(Node& node) { return *node.GetComponent<platform::Button>(); }

NodePtr MakeStarIcon(const std::string& name, float size) {
    auto n = ui::MakeSized(name, {size, size});
    ui::AddImage(*n, Color::White(), platform::art::Star(static_cast<int>(size * 2), ui::palette::kGold));
    return n;
}

}  // namespace screens
