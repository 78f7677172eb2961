#include "ui/Widgets.h"

#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace ui {

using platform::Color;

std::unique_ptr<platform::Node> MakeBackdrop(Color top, Color bottom) {
    auto background = std::make_unique<platform::Node>("background");
    background->Stretch();
    auto& image = background->AddComponent<platform::Image>(Color::White(), platform::art::Background(top, bottom));
    image.raycastTarget = false;
    return background;
}

platform::Button& AddButtonFace(platform::Node& node, const std::string& caption, float fontSize, Color top,
                                Color bottom, int radius) {
    auto& face = node.AddComponent<platform::Image>(Color::White(), platform::art::Panel(top, bottom, radius));
    face.raycastTarget = true;
    node.AddComponent<platform::Text>(caption, fontSize, Color::White()).bold = true;
    return node.AddComponent<platform::Button>();
}

}  // namespace ui
