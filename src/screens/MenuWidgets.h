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

// A rounded pill with the gem and the balance ("coinText", kept current by
// CurrencyBallance), for the screen's layout to place.
NodePtr MakeCoinPill(float width = 150);

// A round arrow button, for the screen's layout to place.
NodePtr MakeArrowButton(const std::string& name, bool right, float size = 84);

// An arrow at the end of its range looks disabled (dim) and takes no touches;
// otherwise it is bright and live.
void SetArrowEnabled(platform::Node* arrow, bool enabled);
bool ArrowEnabled(const platform::Node* arrow);

// A caption button of `size`; bind its click through Clicks().
NodePtr MakeCaptionButton(const std::string& name, const std::string& caption, platform::Vec2 size,
                          ui::Gradient face, float fontSize);

// The engine button of a node made above.
platform::Button& Clicks(platform::Node& node);

// A gold star picture on a square node of `size`.
NodePtr MakeStarIcon(const std::string& name, float size);

}  // namespace screens
