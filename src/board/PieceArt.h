#pragma once

// The pieces' look: the seven piece colours and the cell pictures a brick
// picks by index (0..6 the piece types, the shadow / landing highlight, the
// pre-placed cell), drawn with the engine's block shading.

#include <vector>

#include "board/Brick.h"
#include "platform/Math.h"
#include "platform/Picture.h"

namespace board {

inline constexpr int kShadowCell = Brick::NUM_TYPES;
inline constexpr int kPreplacedCell = Brick::STATIC_TYPE;
inline constexpr int kCellPictureCount = kPreplacedCell + 1;

// The base colour of a piece type 0..6 (other values give grey).
platform::Color PieceColor(int type);

// The cell picture for an index as above. The shadow cell is white and partly
// translucent so the image colour's alpha can fade it further; the pre-placed
// cell is a light stone grey meant to be tinted by the engine grey.
platform::Picture PieceCell(int index);

// Every cell picture in index order, as `Brick::sprites` holds them.
std::vector<platform::Picture> PieceCells();

// The mark drawn over the cells of a piece type 0..6 when colour-independent
// pieces are on: a different shape per type (none for other values).
platform::Picture PieceMark(int type);
// The seven marks in type order, as `Brick::marks` holds them.
std::vector<platform::Picture> PieceMarks();

}  // namespace board
