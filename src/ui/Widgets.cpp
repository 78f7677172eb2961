#include "ui/Widgets.h"

#include <utility>

#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "ui/Layout.h"

namespace ui {

using platform::Color;
using platform::Node;
using platform::Vec2;

namespace {
constexpr int kGemPixels = 64;
}  // namespace

NodePtr MakeNode(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    auto n = std::make_unique<Node>(name);
    n->Place(anchor, pos, size, pivot);
    return n;
}

NodePtr MakeSized(const std::string& name, Vec2 size) { return MakeNode(name, {0.5f, 0.5f}, {0, 0}, size); }

NodePtr MakeBox(const std::string& name, float x, float y, float w, float h) {
    return MakeNode(name, {0, 0}, {x, y}, {w, h}, {0, 0});
}

platform::Image& AddImage(Node& n, Color color, platform::Picture picture, bool hits) {
    auto& img = n.AddComponent<platform::Image>(color, std::move(picture));
    img.raycastTarget = hits;
    return img;
}

platform::Text& AddLabel(Node& parent, const std::string& name, const std::string& text, float size, Color color,
                         float x, float y, float w, float h, bool bold) {
    auto node = MakeBox(name, x, y, w, h);
    auto& t = node->AddComponent<platform::Text>(text, size, color);
    t.SetBold(bold);
    parent.AddChild(std::move(node));
    return t;
}

platform::Text& AddLabel(Node& parent, const std::string& name, const std::string& text, float fontSize, Color color,
                         Vec2 size, bool bold) {
    auto node = MakeSized(name, size);
    auto& t = node->AddComponent<platform::Text>(text, fontSize, color);
    t.SetBold(bold);
    parent.AddChild(std::move(node));
    return t;
}

NodePtr MakePanel(const std::string& name, float x, float y, float w, float h, Gradient face, int radius) {
    auto n = MakeBox(name, x, y, w, h);
    AddImage(*n, Color::White(), platform::art::Panel(face.top, face.bottom, radius));
    return n;
}

NodePtr MakeTitle(const std::string& name, const std::string& text, float y, float size, Color color) {
    auto n = MakeNode(name, {0.5f, 1.0f}, {0, y}, {360, 60});
    n->AddComponent<platform::Text>(text, size, color).SetBold(true);
    return n;
}

NodePtr MakeClickButton(const std::string& name, const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size,
                        Gradient face, std::function<void()> onClick, float fontSize) {
    auto n = MakeNode(name, anchor, pos, size);
    AddButtonFace(*n, caption, fontSize, face, static_cast<int>(size.y / 2.6f)).AddListener(std::move(onClick));
    return n;
}

NodePtr MakeClickButton(const std::string& name, const std::string& caption, Vec2 size, Gradient face,
                        std::function<void()> onClick, float fontSize) {
    return MakeClickButton(name, caption, {0.5f, 0.5f}, {0, 0}, size, face, std::move(onClick), fontSize);
}

NodePtr MakeOverlay(const std::string& name, Node*& card, float w, float h) {
    auto overlay = std::make_unique<Node>(name);
    overlay->Stretch();
    AddImage(*overlay, palette::kDimmer, {}, true);
    // The holder keeps the card inside the screen's dialog area, clear of the ads.
    auto fit = MakeNode(name + "Fit", {0.5f, 0.5f}, {0, 0}, {w, h});
    fit->AddComponent<SafeFit>().size = {w, h};
    auto c = std::make_unique<Node>(name + "Card");
    c->Stretch();
    AddImage(*c, Color::White(), platform::art::Panel(palette::kCard.top, palette::kCard.bottom, 28));
    c->AddComponent<CardLayout>().size = {w, h};
    card = &fit->AddChild(std::move(c));
    overlay->AddChild(std::move(fit));
    overlay->SetActive(false);
    return overlay;
}

NodePtr MakeGemIcon(const std::string& name, platform::Vec2 anchor, platform::Vec2 pos, float size) {
    auto gem = MakeNode(name, anchor, pos, {size, size});
    // One picture at one resolution everywhere, so every screen shows the same gem.
    AddImage(*gem, Color::White(), platform::art::Gem(kGemPixels));
    return gem;
}

NodePtr MakeGemIcon(const std::string& name, float size) { return MakeGemIcon(name, {0.5f, 0.5f}, {0, 0}, size); }

NodePtr MakeBackdrop(Gradient colors) {
    auto background = std::make_unique<Node>("background");
    background->Stretch();
    AddImage(*background, Color::White(), platform::art::Background(colors.top, colors.bottom));
    return background;
}

platform::Button& AddButtonFace(Node& node, const std::string& caption, float fontSize, Gradient face, int radius) {
    AddImage(node, Color::White(), platform::art::Panel(face.top, face.bottom, radius), true);
    node.AddComponent<platform::Text>(caption, fontSize, Color::White()).SetBold(true);
    return node.AddComponent<platform::Button>();
}

}  // namespace ui
