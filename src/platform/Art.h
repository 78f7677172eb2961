#pragma once

// The game's pictures, drawn in code: cells, panels, strips, circles, stars and
// the background. Each is anti-aliased straight RGBA, made once per set of
// parameters and shared (the same call returns the same pointer), so the
// renderer uploads it once.

#include "platform/Math.h"
#include "platform/Picture.h"

namespace platform::art {

inline constexpr int kCellSize = 40;

// Cell picture indices as pieces use them: 0..6 the seven piece colours,
// 7 the shadow / landing highlight, 8 the pre-placed cell.
inline constexpr int kShadowCell = 7;
inline constexpr int kPreplacedCell = 8;
inline constexpr int kCellPictureCount = 9;

// The base colour of a piece type 0..6 (other values give grey).
Color PieceColor(int type);

// A rounded 40x40 cell with a soft bevel and a top highlight in the given colour.
Picture Cell(Color base);
// The cell picture for an index 0..8 as above. The shadow cell is white and
// partly translucent so the image colour's alpha can fade it further; the
// pre-placed cell is a light stone grey meant to be tinted by the engine grey.
Picture PieceCell(int index);

// A rounded panel or button face with a vertical gradient and a slightly
// darker rim, nine-sliced so it stretches to any size without blurring its corners.
Picture Panel(Color top, Color bottom, int radius = 16);
// A rounded outline ring (transparent inside), nine-sliced; tint with the image colour.
Picture Outline(int radius = 16, int thickness = 3);
// A solid white strip for thin frames and outline pieces; tint with the image colour.
Picture Strip();
// An anti-aliased white disc of the given diameter; tint with the image colour.
Picture Circle(int diameter);
// A five-point star with a darker rim and a soft highlight.
Picture Star(int size, Color fill);
// A soft full-screen backdrop: vertical gradient with a faint glow near the top.
// Small and smooth, so it is meant to be stretched over the whole design area.
Picture Background(Color top, Color bottom);

}  // namespace platform::art
