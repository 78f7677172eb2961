#pragma once

// Builders for the pieces every screen is made of, so that screens built in
// code share one look: nodes placed in their parent, images, labels, panels,
// titles, buttons, the dialog overlay and the full-screen backdrop.

#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Picture.h"
#include "ui/Palette.h"

namespace platform {
class Button;
class Image;
class Node;
class Text;
}  // namespace platform

namespace ui {

using NodePtr = std::unique_ptr<platform::Node>;

// A node placed by anchor, anchored position, size and pivot.
NodePtr MakeNode(const std::string& name, platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size,
                 platform::Vec2 pivot = {0.5f, 0.5f});
// A node of `size`, centred in its parent until a layout helper places it.
NodePtr MakeSized(const std::string& name, platform::Vec2 size);
// A node placed by its lower-left corner in the parent's lower-left based space.
NodePtr MakeBox(const std::string& name, float x, float y, float w, float h);

// An image on `n`; it takes touches only when `hits`.
platform::Image& AddImage(platform::Node& n, platform::Color color, platform::Picture picture = {}, bool hits = false);
// A text box placed like MakeBox, added under `parent`.
platform::Text& AddLabel(platform::Node& parent, const std::string& name, const std::string& text, float size,
                         platform::Color color, float x, float y, float w, float h, bool bold = false);

// A rounded gradient panel placed like MakeBox.
NodePtr MakePanel(const std::string& name, float x, float y, float w, float h, Gradient face, int radius = 18);
// A bold title near the top of its parent.
NodePtr MakeTitle(const std::string& name, const std::string& text, float y, float size = 44.0f,
                  platform::Color color = palette::kGold);
// A button with a rounded face and a caption that calls `onClick`.
NodePtr MakeClickButton(const std::string& name, const std::string& caption, platform::Vec2 anchor, platform::Vec2 pos,
                        platform::Vec2 size, Gradient face, std::function<void()> onClick, float fontSize = 30.0f);
// The currency's picture (the gem, the same on every screen) on a square node.
NodePtr MakeGemIcon(const std::string& name, platform::Vec2 anchor, platform::Vec2 pos, float size);
NodePtr MakeGemIcon(const std::string& name, float size);
// A button of `size` with a rounded face and a caption that calls `onClick`, for a layout to place.
NodePtr MakeClickButton(const std::string& name, const std::string& caption, platform::Vec2 size, Gradient face,
                        std::function<void()> onClick, float fontSize = 30.0f);
// A label of `size` for a layout to place.
platform::Text& AddLabel(platform::Node& parent, const std::string& name, const std::string& text, float fontSize,
                         platform::Color color, platform::Vec2 size, bool bold = false);

// A full-screen dimmer that swallows touches, with a centred card on it;
// `card` is set to the card. The overlay starts hidden.
NodePtr MakeOverlay(const std::string& name, platform::Node*& card, float w, float h);

// A stretched "background" node with the soft gradient backdrop; touches pass through it.
NodePtr MakeBackdrop(Gradient colors);

// Turns `node` into a button: a rounded gradient face that takes touches and a bold white caption.
platform::Button& AddButtonFace(platform::Node& node, const std::string& caption, float fontSize, Gradient face,
                                int radius);

}  // namespace ui
