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

class CardLayout;

// Adds the dialog layer as the last child of `sceneRoot` (so it draws over the
// screen) and returns its manager, with the standard templates registered.
// Call it after the rest of the screen is built; register further templates
// with AddDialogTemplate.
DialogController& AddDialogs(platform::Node& sceneRoot);

// A dialog's frame: a full-screen root with a centred card of `size` that the
// root's animator pops in and out ("Idle", "show", "hide"). `card` is set to
// the card. Add the dialog component to the root and its content to the card.
// The card carries a `CardLayout`: the builders below add their lines to it,
// top down from the title and bottom up from the button row.
std::unique_ptr<platform::Node> MakeDialogFrame(const std::string& name, platform::Vec2 size, platform::Node*& card);
// The card's lines (the CardLayout on a card of MakeDialogFrame or MakeOverlay).
CardLayout& CardLines(platform::Node& card);
// Adds `node` (of `size`) to the card as its next line from the top, `before` under the last.
platform::Node& AddCardLine(platform::Node& card, std::unique_ptr<platform::Node> node, platform::Vec2 size,
                            float before, float across = 0.5f);
// The title line inside the top of the card, and a message below it.
platform::Node& AddDialogTitle(platform::Node& card, const std::string& text);
platform::Node& AddDialogMessage(platform::Node& card, const std::string& text, float height = 90.0f,
                                 float before = 22.0f);
// A button on the card's bottom row (the row's buttons are centred, `ButtonGap` apart).
platform::Button& AddDialogButton(platform::Node& card, const std::string& name, const std::string& caption,
                                  Gradient face, float width = 170.0f);
// An on/off switch with its caption on the left, the card's next line from the top.
platform::Toggle& AddDialogSwitch(platform::Node& card, const std::string& name, const std::string& caption,
                                  float before);

// Places the lines of every card under `node` now (a card arranges itself as
// it wakes; a template or a panel not shown yet is placed by this).
void ArrangeCards(platform::Node& node);
// Hands a finished frame (carrying a Dialog) to the manager as the template of `type`.
void AddDialogTemplate(DialogController& manager, DialogType type, std::unique_ptr<platform::Node> frame);

}  // namespace ui
