#pragma once

// The dialog layer every screen carries: the manager, the dimming backdrop,
// the quit hook and the dialog templates (yes/no, OK, quit, pause), plus the
// builders other screens use to add dialogs of their own in the same look:
// a card that pops in, its title inside the card, a message and buttons.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "ui/DialogType.h"
#include "ui/Palette.h"

namespace platform {
class Button;
class Node;
class Toggle;
}  // namespace platform
class DialogController;

namespace ui {

// Adds the dialog layer as the last child of `sceneRoot` (so it draws over the
// screen) and returns its manager, with the standard templates registered.
// Call it after the rest of the screen is built; register further templates
// with AddDialogTemplate.
DialogController& AddDialogs(platform::Node& sceneRoot);

// A dialog's frame: a full-screen root with a centred card of `size` that the
// root's animator pops in and out ("Idle", "show", "hide"). `card` is set to
// the card. Add the dialog component to the root and its content to the card.
std::unique_ptr<platform::Node> MakeDialogFrame(const std::string& name, platform::Vec2 size, platform::Node*& card);
// The title line inside the top of the card, and a message below it.
platform::Node& AddDialogTitle(platform::Node& card, const std::string& text);
platform::Node& AddDialogMessage(platform::Node& card, const std::string& text, float top = 104.0f,
                                 float height = 90.0f);
// A button on the card, its centre `x` from the card's middle and `y` above the card's bottom.
platform::Button& AddDialogButton(platform::Node& card, const std::string& name, const std::string& caption, float x,
                                  float y, Gradient face, float width = 170.0f);
// An on/off switch with its caption on the left, its top `top` below the card's top.
platform::Toggle& AddDialogSwitch(platform::Node& card, const std::string& name, const std::string& caption, float top);

// Hands a finished frame (carrying a Dialog) to the manager as the template of `type`.
void AddDialogTemplate(DialogController& manager, DialogType type, std::unique_ptr<platform::Node> frame);

}  // namespace ui
