#pragma once

// Builders for the pieces every screen is made of, so that screens built in
// code share one look: the full-screen backdrop and the rounded button face.

#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {
class Button;
class Node;
}  // namespace platform

namespace ui {

// A stretched "background" node with the soft gradient backdrop; touches pass through it.
std::unique_ptr<platform::Node> MakeBackdrop(platform::Color top, platform::Color bottom);

// Turns `node` into a button: a rounded gradient face that takes touches and a bold white caption.
platform::Button& AddButtonFace(platform::Node& node, const std::string& caption, float fontSize, platform::Color top,
                                platform::Color bottom, int radius);

}  // namespace ui
