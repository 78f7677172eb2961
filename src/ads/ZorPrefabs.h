#pragma once

// The ad layer's objects the scheduler creates by name at start-up, built in
// code: the bridge object ("ZorAdBridge"), the overlay with its toast and
// notice panel templates ("ZorTools") and the test display ("ZorTestAds").

#include <memory>

#include "ads/ZorType.h"

namespace platform {
class Node;
}  // namespace platform

std::unique_ptr<platform::Node> MakeZorAdBridge();
// The notice panels carry every channel's look; a look's pictures are drawn when
// a panel first shows it.
std::unique_ptr<platform::Node> MakeZorTools();
std::unique_ptr<platform::Node> MakeZorTestAds();
// Two small buttons opening the privacy policy and the age-rating tips, for a
// screen's upper-left corner.
std::unique_ptr<platform::Node> MakeNoticeButtons();
