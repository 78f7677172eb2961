#pragma once

// Pictures of the menu screens, drawn in code: the three level-tile faces
// (locked, current, completed), the padlock, the four difficulty badges, the
// arrow buttons. Made once per engine and shared, like platform::art.

#include "platform/Picture.h"

namespace screens::art {

// Level tiles: a grey tile with a padlock, the bright tile of the level to play
// next, and the tile of a completed level.
platform::Picture LockTile();
platform::Picture CurrentTile();
platform::Picture PassTile();

// A gold padlock on a transparent ground.
platform::Picture Padlock();

// The badge of difficulty `level` (1..kDifficultyCount): a meter with that many
// of its bars lit, coloured from calm green to hot red.
inline constexpr int kDifficultyCount = 4;
platform::Picture DifficultyBadge(int level);

// A round button face with a white arrow pointing left or right.
platform::Picture ArrowButton(bool right);

}  // namespace screens::art
