/*
 * Checks the cell pictures and the type marks by reading their pixels directly, without drawing
 * them. Two helpers split a packed pixel into its alpha and its colour, and the tests sample or
 * scan the pictures through them. Cells are held to a size, to clear corners, to distinct colours
 * and to a fixed list order. Marks are held to a clear margin, a bounded area and a shape that
 * differs from every other mark.
 */
#include "board/PieceArt.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/Art.h"
#include "support/EngineFixture.h"

namespace {

using platform::Picture;

// Pixels lie row by row, so (x, y) is at y * width + x: in a cell 40 wide, (20, 1) is index 60.
// The caller keeps x and y inside the picture. Alpha is what remains above the low 24 bits.
int Alpha(const Picture& p, int x, int y) {
    return static_cast<int>(p->pixels[static_cast<std::size_t>(y * p->width + x)] >> 24);
}
std::uint32_t Rgb(const Picture& p, int x, int y) {
    return p->pixels[static_cast<std::size_t>(y * p->width + x)] & 0xFFFFFFu;
}

TEST(PieceArtTest, CellsAreFortySquareWithClearCornersAndSolidMiddles) {
    for (int i = 0; i < board::kCellPictureCount; ++i) {
        SCOPED_TRACE(i);
        const Picture p = board::PieceCell(i);
        ASSERT_EQ(p->width, platform::art::kCellSize);
        ASSERT_EQ(p->height, platform::art::kCellSize);
        EXPECT_EQ(p->slice, 0);
        for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}}) EXPECT_EQ(Alpha(p, x, y), 0);
        if (i == board::kShadowCell) {
            // See-through body, solid rim.
            EXPECT_GT(Alpha(p, 20, 20), 100);
            EXPECT_LT(Alpha(p, 20, 20), 255);
            EXPECT_EQ(Alpha(p, 20, 1), 255);
        } else {
            EXPECT_EQ(Alpha(p, 20, 20), 255);
        }
    }
}

TEST(PieceArtTest, PieceColoursAreAllDifferent) {
    std::set<std::uint32_t> centres;
    // The set holds each colour once, so two types sharing a colour at this point would leave it
    // smaller than NUM_TYPES.
    for (int i = 0; i < Brick::NUM_TYPES; ++i) centres.insert(Rgb(board::PieceCell(i), 20, 24));
    EXPECT_EQ(centres.size(), static_cast<std::size_t>(Brick::NUM_TYPES));
}

TEST(PieceArtTest, TheSpriteListIsEveryCellInIndexOrder) {
    const auto engine = testsupport::MakeTestEngine({});  // the engine keeps the pictures
    const auto cells = board::PieceCells();
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(board::kCellPictureCount));
    for (int i = 0; i < board::kCellPictureCount; ++i) {
        // Compares addresses, not pixels: the list has to share the very picture PieceCell
        // returns, and an equal copy would fail.
        EXPECT_EQ(cells[static_cast<std::size_t>(i)].get(), board::PieceCell(i).get()) << i;
    }
    // The shadow and the pre-placed cell follow the seven piece types.
    EXPECT_EQ(board::kShadowCell, 7);
    EXPECT_EQ(board::kPreplacedCell, Brick::STATIC_TYPE);
}

// Told apart without colour: every pair of types differs by shape over a good
// part of the cell, and each mark leaves the cell's colour showing round it.
TEST(PieceArtTest, EachTypesMarkHasAShapeOfItsOwn) {
    const auto marks = board::PieceMarks();
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(Brick::NUM_TYPES));
    const int n = platform::art::kCellSize;
    const auto opaque = [&](const Picture& p, int x, int y) { return Alpha(p, x, y) > 128; };
    for (int a = 0; a < Brick::NUM_TYPES; ++a) {
        SCOPED_TRACE("type " + std::to_string(a));
        const Picture& pa = marks[static_cast<std::size_t>(a)];
        ASSERT_NE(pa, nullptr);
        ASSERT_EQ(pa->width, n);
        ASSERT_EQ(pa->height, n);
        int covered = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                covered += opaque(pa, x, y) ? 1 : 0;
                // With n = 40 this is the outer 5 pixels on each side, so a mark may only fill x
                // and y from 5 to 34.
                if (x < 5 || y < 5 || x >= n - 5 || y >= n - 5) {
                    EXPECT_FALSE(opaque(pa, x, y)) << x << "," << y;
                }
            }
        }
        // Out of 1600 pixels, more than 80 and fewer than 800 may be opaque.
        EXPECT_GT(covered, n * n / 20);
        EXPECT_LT(covered, n * n / 2);
        for (int b = a + 1; b < Brick::NUM_TYPES; ++b) {
            const Picture& pb = marks[static_cast<std::size_t>(b)];
            int differ = 0;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) differ += opaque(pa, x, y) != opaque(pb, x, y) ? 1 : 0;
            EXPECT_GT(differ, 40) << "types " << a << " and " << b << " look alike";
        }
    }
    // Numbers outside the seven piece types give a null picture, so callers have to allow for a
    // cell without a mark.
    EXPECT_EQ(board::PieceMark(Brick::STATIC_TYPE), nullptr);
    EXPECT_EQ(board::PieceMark(-1), nullptr);
}

}  // namespace
