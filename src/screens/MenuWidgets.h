#pragma once

// Builders shared by the home screen and the level selection: the gem pill,
// the round arrow buttons and caption buttons whose click the caller binds.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "ui/Palette.h"

namespace platform {
class Button;
class Node;
}  // namespace platform

namespace screens {

using NodePtr = std::unique_ptr<platform::Node>;

// The 580 x 866 design area centred in the screen, whatever the screen's shape:
// the screen's content goes here, placed in its lower-left based space.
NodePtr MakeDesignArea(const std::string& name);
// A bar across the top of the screen, kTopBarHeight tall and as wide as the
// design area, so what it holds stays at the top on a taller screen.
inline constexpr float kTopBarHeight = 96;
NodePtr MakeTopBar(const std::string& name);

// A rounded pill with the gem and the balance ("coinText", kept current by
// CurrencyBallance), centred at `centre` (parent's lower-left based space).
NodePtr MakeCoinPill(platform::Vec2 centre, float width = 150);

// A round arrow button centred at `centre` (lower-left based).
NodePtr MakeArrowButton(const std::string& name, bool right, platform::Vec2 centre, float size = 84);

// An arrow at the end of its range looks disabled (dim) and takes no touches;
// otherwise it is bright and live.
void SetArrowEnabled(platform::Node* arrow, bool enabled);
bool ArrowEnabled(const platform::Node* arrow);

// A caption button centred at `centre` (lower-left based); bind its click through Clicks().
NodePtr MakeCaptionButton(const std::string& name, const std::string& caption, platform::Vec2 centre,
                          platform::Vec2 size, ui::Gradient face, float fontSize);

// The engine button of a node made above.
platform::Button& Clicks(platform::Node& node);

// A gold star picture on a node of `size`, lower-left at (x, y).
NodePtr MakeStarIcon(const std::string& name, float x, float y, float size);

}  // namespace screens
