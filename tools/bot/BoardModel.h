#pragma once

// The bot's own picture of the board: cells as the game's view shows them, the
// piece moves the game allows (sideways, the quarter turn about the shape's
// pivot with the shift back into the columns, the drop), the placements a
// piece can reach from where it is, and a score for the board a placement leaves.

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace bot {

inline constexpr int kColumns = 10;
inline constexpr int kTopOutRow = 20;  // a piece resting with its top this high ends the game
inline constexpr int kStaticType = 8;  // the level's pre-placed cells

using Cell = std::pair<int, int>;  // column, row (row 0 at the bottom)

struct Piece {
    int type = 0;
    Cell pos{};                 // the piece's place; cells are pos + offsets
    std::vector<Cell> offsets;  // as the game has them
    std::vector<Cell> Cells() const;
    // The cells relative to their lowest, leftmost corner: the same for every
    // rotation that looks the same.
    std::vector<Cell> Shape() const;
    int MinColumn() const;
    bool operator==(const Piece& o) const { return pos == o.pos && offsets == o.offsets; }
};

// The piece as a fresh spawn of `type` at `pos` (the game's shape table).
Piece SpawnedPiece(int type, Cell pos);

class Board {
public:
    void Add(Cell c) { cells_.insert(c); }
    bool Has(Cell c) const { return cells_.count(c) != 0; }
    const std::set<Cell>& Cells() const { return cells_; }
    void Remove(Cell c) { cells_.erase(c); }

    // The game's rules for one move; nullopt where the game refuses it.
    std::optional<Piece> Left(const Piece& p) const;
    std::optional<Piece> Right(const Piece& p) const;
    std::optional<Piece> Rotate(const Piece& p) const;
    std::optional<Piece> Down(const Piece& p) const;
    // Straight down until it rests.
    Piece Drop(Piece p) const;
    bool Fits(const std::vector<Cell>& cells) const;

private:
    std::set<Cell> cells_;
};

enum class Move { Left, Right, Rotate, Down };

struct Placement {
    Piece rested;             // where it comes to rest
    std::vector<Move> moves;  // from the piece's place now
};

// Every resting place reachable by turns, sideways moves and steps down
// (tucking under an overhang too), with the shortest sequence of moves to
// each, sideways moves as early as they can be.
std::vector<Placement> ReachablePlacements(const Board& board, const Piece& piece);
// The shortest moves from `from` to the cells of `target`; nullopt when it
// cannot get there (it fell past the way in).
std::optional<std::vector<Move>> PathTo(const Board& board, const Piece& from, const Piece& target);

struct Features {
    int rowsCleared = 0;
    int staticCleared = 0;  // pre-placed cells removed by the clear
    int holes = 0;
    int aggregateHeight = 0;
    int bumpiness = 0;
    int maxHeight = 0;
    double landingHeight = 0.0;  // the mean row of the piece's cells where it rests
    int erodedCells = 0;         // rows cleared times the piece's own cells in them
    int rowTransitions = 0;      // filled to empty or back along each row, the walls filled
    int columnTransitions = 0;   // the same up each column, the floor filled
    int wells = 0;               // 1 + 2 + ... + depth for every well (an empty cell walled left and right)
    bool toppedOut = false;
};

struct Weights {
    double height = -0.51;
    double rows = 0.76;
    double holes = -0.36;
    double bumpiness = -0.18;
    double staticCleared = 0.4;  // a challenge is won by clearing these
    double danger = -2.0;        // per row of stack above the danger line
    int dangerRow = 14;
    double landing = 0.0;        // per row of the mean landing height
    double eroded = 0.0;             // per eroded cell
    double rowTransitions = 0.0;     // per transition
    double columnTransitions = 0.0;  // per transition
    double wells = 0.0;              // per unit of well depth sum
};

// The board score of a player who looks at the piece in hand alone: without a
// look-ahead the plain height and bumpiness sums stack pieces on a level's
// overhangs, so it judges by where the piece lands, the transitions between
// filled and empty, holes and wells (the classic one-piece placement features),
// and the level's cells cleared.
Weights OnePieceWeights();

// The board after `rested` lands and full rows clear, and what it looks like.
Features Judge(const Board& board, const Piece& rested, const std::set<Cell>& staticCells);
// That board itself, with the level's cells that remain (for looking a piece ahead).
Board Landed(const Board& board, const Piece& rested, std::set<Cell>& staticCells);
double Score(const Features& f, const Weights& w);

}  // namespace bot
