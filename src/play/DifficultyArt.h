#pragma once

// The difficulty badges of the end panel, drawn in code: a pill in the
// difficulty's colour with four rising bars, as many of them lit as the
// difficulty (1 to 4). Shared through the engine's picture cache.

#include <vector>

#include "platform/Picture.h"

namespace play {

inline constexpr int kDifficultyPictures = 4;
inline constexpr int kBadgeWidth = 168;
inline constexpr int kBadgeHeight = 60;

// Index d - 1 is the badge of difficulty d.
std::vector<platform::Picture> DifficultyPictures(platform::PictureCache& cache);

}  // namespace play
