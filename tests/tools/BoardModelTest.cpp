// The bot's picture of the rules: turns, sideways moves and tucks as the game
// allows them, the score of the board a placement leaves, and that board.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardModel.h"

namespace {

using namespace bot;

// Rows drawn top first, '#' a cell; the bottom row is row 0.
Board Drawn(const std::vector<std::string>& rows, std::set<Cell>* cells = nullptr) {
    Board b;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(i)].size()); ++x)
            if (rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(x)] == '#') {
                b.Add({x, n - 1 - i});
                if (cells != nullptr) cells->insert({x, n - 1 - i});
            }
    return b;
}

std::vector<Cell> Sorted(std::vector<Cell> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(BoardModel, TurnsFollowTheGame) {
    struct Case {
        const char* name;
        int type;
        Cell pos;
        std::vector<std::string> board;
        std::optional<std::vector<Cell>> cells;  // after the turn; none: refused
    };
    const std::vector<Case> cases = {
        {"T turns about its middle", 4, {5, 10}, {}, std::vector<Cell>{{5, 11}, {5, 10}, {5, 9}, {4, 10}}},
        {"I turns about a corner", 5, {5, 10}, {}, std::vector<Cell>{{4, 11}, {5, 11}, {6, 11}, {7, 11}}},
        {"I at the right wall shifts back into the columns",
         5,
         {9, 10},
         {},
         std::vector<Cell>{{6, 11}, {7, 11}, {8, 11}, {9, 11}}},
        {"a turn into a cell is refused", 4, {5, 1}, {"          ", "     #    ", "          "}, std::nullopt},
        {"a turn below the floor is refused", 0, {5, 0}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board = Drawn(c.board);
        const auto turned = board.Rotate(SpawnedPiece(c.type, c.pos));
        ASSERT_EQ(turned.has_value(), c.cells.has_value());
        if (turned) {
            EXPECT_EQ(Sorted(turned->Cells()), Sorted(*c.cells));
        }
    }
}

TEST(BoardModel, SidewaysMovesStopAtWallsAndCells) {
    const Board board = Drawn({"  #       "});
    const Piece o = SpawnedPiece(6, {3, 0});  // cells (3,0) (4,0) (3,1) (4,1)
    EXPECT_FALSE(board.Left(o));
    EXPECT_TRUE(board.Right(o));
    EXPECT_FALSE(board.Right(SpawnedPiece(6, {8, 5})));
    EXPECT_EQ(board.Drop(SpawnedPiece(6, {3, 9})).pos, (Cell{3, 0}));
}

TEST(BoardModel, APlaceUnderAnOverhangIsReachedByATuck) {
    // A shelf over row 1 with the way in from the right.
    const Board shelf = Drawn({
        "     ##   ",
        "          ",
        "##########",
    });
    const Piece i = SpawnedPiece(5, {8, 10});  // upright I
    bool tucked = false;
    for (const Placement& p : ReachablePlacements(shelf, i)) {
        const auto cells = Sorted(p.rested.Cells());
        // Lying under the shelf on row 1: only by sliding in below it.
        if (cells == Sorted({{3, 1}, {4, 1}, {5, 1}, {6, 1}})) {
            tucked = true;
            EXPECT_NE(std::find(p.moves.begin(), p.moves.end(), Move::Down), p.moves.end());
            const auto path = PathTo(shelf, i, p.rested);
            ASSERT_TRUE(path);
            EXPECT_EQ(path->size(), p.moves.size());
        }
    }
    EXPECT_TRUE(tucked);
}

TEST(BoardModel, TheScoreCountsRowsHolesHeightAndThePreplacedCells) {
    std::set<Cell> pre;
    const Board board = Drawn(
        {
            "  #       ",
            "######### ",
            "## ###### ",
        },
        &pre);
    // An upright I in the last column fills both rows; only the upper one is full.
    const Piece i = board.Drop(SpawnedPiece(5, {9, 10}));
    const Features f = Judge(board, i, pre);
    EXPECT_EQ(f.rowsCleared, 1);
    EXPECT_EQ(f.staticCleared, 9);
    EXPECT_EQ(f.holes, 1);  // under the cell that comes down onto column 2
    EXPECT_FALSE(f.toppedOut);
    const Features none = Judge(board, board.Drop(SpawnedPiece(6, {4, 10})), pre);
    EXPECT_EQ(none.rowsCleared, 0);
    EXPECT_GT(Score(f, Weights{}), Score(none, Weights{}));

    Board tall;
    for (int y = 0; y < 19; ++y) tall.Add({0, y});
    EXPECT_TRUE(Judge(tall, tall.Drop(SpawnedPiece(5, {0, 25})), {}).toppedOut);
}

// What the one-piece player judges by, counted on small boards.
TEST(BoardModel, TheOnePieceFeaturesCountTransitionsWellsAndErodedCells) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Piece piece;
        int eroded, rowTransitions, columnTransitions, wells;
        double landing;
    };
    const std::vector<Case> cases = {
        // The I clears the bottom row and stands three high in the last column.
        {"a clear", {"#########."}, SpawnedPiece(5, {9, 10}), 1, 6, 10, 0, 1.5},
        // Column 1 is walled on both sides two rows deep: 1 + 2.
        {"a well", {"#.#.......", "#.#......."}, SpawnedPiece(6, {5, 10}), 0, 12, 10, 3, 0.5},
        // The O covers the gap of the level's row and stands beside column 0, now a well two deep
        // (1 + 2); the covered gap, walled on both sides, counts as a well of one.
        {"a hole in the block", {"##.#######"}, SpawnedPiece(6, {1, 10}), 0, 10, 12, 4, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Cell> pre;
        const Board board = Drawn(c.rows, &pre);
        const Features f = Judge(board, board.Drop(c.piece), pre);
        EXPECT_EQ(f.erodedCells, c.eroded);
        EXPECT_EQ(f.rowTransitions, c.rowTransitions);
        EXPECT_EQ(f.columnTransitions, c.columnTransitions);
        EXPECT_EQ(f.wells, c.wells);
        EXPECT_DOUBLE_EQ(f.landingHeight, c.landing);
    }
}

// The board a placement leaves, as the look-ahead plays on from it: the same
// rows cleared as the score counts, what was above them come down, and the
// level's cells that are left with it.
TEST(BoardModel, TheBoardAfterALandingIsTheOneItsScoreJudged) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Piece piece;
        std::vector<std::string> after;  // drawn as the rows above
        int staticLeft;
    };
    const std::vector<Case> cases = {
        {"no row full",
         {"#########.", "########.."},
         SpawnedPiece(6, {4, 10}),
         {"....##....", "....##....", "#########.", "########.."},
         17},
        {"two rows under a cell that comes down",
         {"..#.......", "#########.", "#########."},
         SpawnedPiece(5, {9, 10}),
         {".........#", "..#......#"},
         1},
        {"a full row between two that stay",
         {"#########.", "#.#######.", "########.."},
         SpawnedPiece(5, {9, 10}),
         {".........#", "#.########", "########.#"},
         16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Cell> pre;
        const Board board = Drawn(c.rows, &pre);
        const Piece rested = board.Drop(c.piece);
        const Features f = Judge(board, rested, pre);
        std::set<Cell> left = pre;
        const Board after = Landed(board, rested, left);
        EXPECT_EQ(after.Cells(), Drawn(c.after).Cells());
        EXPECT_EQ(static_cast<int>(left.size()), c.staticLeft);
        EXPECT_EQ(static_cast<int>(pre.size()) - c.staticLeft, f.staticCleared);
        for (const Cell& cell : left) EXPECT_TRUE(after.Has(cell));
    }
}

}  // namespace
