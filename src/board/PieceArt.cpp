#include "board/PieceArt.h"

#include <array>

#include "platform/Art.h"

namespace board {

using platform::Color;

Color PieceColor(int type) {
    static constexpr std::array<Color, Brick::NUM_TYPES> kColors = {
        Color::Rgb(255, 150, 40),  // L: orange
        Color::Rgb(60, 120, 240),  // J: blue
        Color::Rgb(240, 70, 90),   // Z: red
        Color::Rgb(70, 205, 100),  // S: green
        Color::Rgb(170, 90, 230),  // T: purple
        Color::Rgb(40, 200, 230),  // I: cyan
        Color::Rgb(250, 205, 50),  // O: yellow
    };
    if (type < 0 || type >= static_cast<int>(kColors.size())) return Color::Grey();
    return kColors[static_cast<std::size_t>(type)];
}

platform::Picture PieceCell(int index) {
    if (index == kShadowCell) return platform::art::Block({.base = Color::White(), .bevel = 2.5f, .bodyAlpha = 0.7f});
    if (index == kPreplacedCell) return platform::art::Block({.base = Color::Rgb(232, 232, 240), .engraved = true});
    return platform::art::Cell(PieceColor(index));
}

std::vector<platform::Picture> PieceCells() {
    std::vector<platform::Picture> cells;
    for (int i = 0; i < kCellPictureCount; ++i) cells.push_back(PieceCell(i));
    return cells;
}

platform::Picture PieceMark(int type) {
    using platform::art::MarkShape;
    static constexpr std::array<MarkShape, Brick::NUM_TYPES> kShapes = {
        MarkShape::Dot,       // L
        MarkShape::Ring,      // J
        MarkShape::Cross,     // Z
        MarkShape::Plus,      // S
        MarkShape::Triangle,  // T
        MarkShape::Square,    // I
        MarkShape::Diamond,   // O
    };
    if (type < 0 || type >= static_cast<int>(kShapes.size())) return {};
    return platform::art::Mark(kShapes[static_cast<std::size_t>(type)]);
}

std::vector<platform::Picture> PieceMarks() {
    std::vector<platform::Picture> marks;
    for (int t = 0; t < Brick::NUM_TYPES; ++t) marks.push_back(PieceMark(t));
    return marks;
}

}  // namespace board
