#pragma once

// The game's pictures, drawn in code: blocks, panels, strips, circles, stars and
// the background. Each is anti-aliased straight RGBA, made once per set of
// parameters and shared (the same call returns the same pointer), so the
// renderer uploads it once.

#include "platform/Math.h"
#include "platform/Picture.h"

namespace platform::art {

inline constexpr int kCellSize = 40;

// How a rounded block is shaded: gradient body, bevel lit from the upper left,
// a dark rim and a glossy spot on the upper half.
struct BlockLook {
    Color base;
    float radius = 6.0f;
    float inset = 1.0f;
    float bevel = 3.5f;
    float bodyAlpha = 1.0f;  // translucent body, opaque rim
    bool engraved = false;   // an inner square line
};

// A rounded kCellSize square block with that look.
Picture Block(const BlockLook& look);
// A block with a soft bevel and a top highlight in the given colour.
Picture Cell(Color base);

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
// The game's currency, a cut gem seen from the side: a light table, darker
// facets below the girdle and a sparkle. Square, `size` pixels.
Picture Gem(int size);

// The marks drawn over a piece's cells so the seven types differ by shape as
// well as by colour. White with a dark rim, on a kCellSize square with a
// transparent surround, so it reads on every piece colour.
enum class MarkShape { Dot, Ring, Cross, Plus, Triangle, Square, Diamond };
inline constexpr int kMarkShapeCount = 7;
Picture Mark(MarkShape shape);

// A soft full-screen backdrop: vertical gradient with a faint glow near the top.
// Small and smooth, so it is meant to be stretched over the whole design area.
Picture Background(Color top, Color bottom);

}  // namespace platform::art
