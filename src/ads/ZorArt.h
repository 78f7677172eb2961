#pragma once

// Pictures of the ad layer's own displays, drawn in code at their native size:
// the notice panels' backgrounds per channel look, their close button, and the
// test display's stand-in ad pictures.

#include "platform/Math.h"
#include "platform/Picture.h"

namespace zorart {

inline constexpr int NOTICE_WIDTH = 400;
inline constexpr int NOTICE_HEIGHT = 560;
inline constexpr int NOTICE_HEADER = 76;
inline constexpr int CLOSE_SIZE = 52;

// A rounded card: a header band of `header` over a body from `top` to `bottom`.
platform::Picture NoticePanel(platform::Color header, platform::Color top, platform::Color bottom);
// A round close button with a white cross.
platform::Picture CloseButton(platform::Color fill);
// Stand-in ad picture number `index` (0 to 3).
platform::Picture TestAd(int index);

}  // namespace zorart
