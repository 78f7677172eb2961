/*
 * Models the falling-block board for a bot: which places a piece can reach, by which moves, and
 * how good each result is. ReachablePlacements and PathTo share one breadth-first search, which
 * takes its steps from Board's Left, Right, Rotate and Down. Judge measures the board after a
 * piece has come to rest and full rows have gone, and Score folds those measurements into one
 * number. Landed then gives the board for the next piece. Rows count upwards from 0 at the floor.
 */
#include "BoardModel.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

namespace bot {

namespace {

// The game's shape table and turning pivots (board/Brick.h), in whole cells:
// the I and O pieces turn about a corner, so a quarter turn maps (x, y) to (y, 1 - x).
constexpr std::array<std::array<Cell, 4>, 7> kShapes = {{
    {{{0, -1}, {0, 0}, {0, 1}, {1, -1}}},
    {{{0, -1}, {0, 0}, {0, 1}, {-1, -1}}},
    {{{-1, 0}, {0, 0}, {0, -1}, {1, -1}}},
    {{{1, 0}, {0, 0}, {0, -1}, {-1, -1}}},
    {{{-1, 0}, {0, 0}, {1, 0}, {0, -1}}},
    {{{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
    {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
}};

// Types are indexes into kShapes; 5 and 6 are its last two rows.
bool TurnsAboutCorner(int type) { return type == 5 || type == 6; }

// Turns one offset by a quarter. For type 0, (1, -1) becomes (-1, -1). The O piece's four cells
// map onto each other, so it covers the same cells in a different order.
Cell Turned(int type, Cell c) {
    return TurnsAboutCorner(type) ? Cell{c.second, 1 - c.first} : Cell{c.second, -c.first};
}

// Checks nothing; the callers test walls, floor and occupied cells themselves.
Piece Moved(const Piece& p, int dx, int dy) {
    Piece q = p;
    q.pos.first += dx;
    q.pos.second += dy;
    return q;
}

// Smallest x offset when column is true, smallest y offset otherwise. The starting value is larger
// than any real offset.
int MinOffset(const Piece& p, bool column) {
    int m = 1 << 20;
    for (const Cell& o : p.offsets) m = std::min(m, column ? o.first : o.second);
    return m;
}

int MaxOffset(const Piece& p, bool column) {
    int m = -(1 << 20);
    for (const Cell& o : p.offsets) m = std::max(m, column ? o.first : o.second);
    return m;
}

using Key = std::pair<Cell, std::vector<Cell>>;

// Offsets are compared in order, so turns that cover the same cells still count as different
// places; the callers of Explore sort the cells to merge them.
Key KeyOf(const Piece& p) { return {p.pos, p.offsets}; }

// Breadth-first over turns and sideways moves; `visit` sees each place once,
// with the shortest moves to it, and stops the search by returning true.
template <class Visit>
void Explore(const Board& board, const Piece& start, Visit&& visit) {
    // Holds the moves to each place and doubles as the visited mark.
    std::map<Key, std::vector<Move>> seen;
    std::deque<Piece> queue;
    seen[KeyOf(start)] = {};
    queue.push_back(start);
    while (!queue.empty()) {
        const Piece p = queue.front();
        queue.pop_front();
        const std::vector<Move> path = seen[KeyOf(p)];
        if (visit(p, path)) return;
        // Down last: of two equally short paths the one that moves sideways first is found first.
        const std::pair<Move, std::optional<Piece>> next[] = {{Move::Left, board.Left(p)},
                                                              {Move::Right, board.Right(p)},
                                                              {Move::Rotate, board.Rotate(p)},
                                                              {Move::Down, board.Down(p)}};
        for (const auto& [move, q] : next) {
            if (!q || seen.count(KeyOf(*q)) != 0) continue;
            std::vector<Move> longer = path;
            longer.push_back(move);
            // Marked when queued, not when taken out, so no place enters the queue twice and the
            // first path found, a shortest one, stays.
            seen[KeyOf(*q)] = std::move(longer);
            queue.push_back(*q);
        }
    }
}

// The rows 0 to 20 that `cells` fill, bottom first (rows outside that range never clear).
std::vector<int> FullRows(const std::set<Cell>& cells) {
    // Cells come from a set, so none is counted twice and a count of kColumns means a full row.
    std::array<int, kTopOutRow + 1> count{};
    for (const Cell& c : cells)
        if (c.second >= 0 && c.second <= kTopOutRow) ++count[static_cast<std::size_t>(c.second)];
    std::vector<int> full;
    for (int r = 0; r <= kTopOutRow; ++r)
        if (count[static_cast<std::size_t>(r)] >= kColumns) full.push_back(r);
    return full;
}

bool Cleared(const std::vector<int>& full, Cell c) { return std::find(full.begin(), full.end(), c.second) != full.end(); }

// Where a cell above the cleared rows comes down to.
Cell Lowered(const std::vector<int>& full, Cell c) {
    // Counts the cleared rows beneath the cell: with rows 0 and 2 gone, a cell in row 3 drops to
    // row 1 and one in row 1 drops to row 0.
    const auto below = std::count_if(full.begin(), full.end(), [&c](int r) { return r < c.second; });
    return {c.first, c.second - static_cast<int>(below)};
}

}  // namespace

std::vector<Cell> Piece::Cells() const {
    std::vector<Cell> out;
    for (const Cell& o : offsets) out.emplace_back(pos.first + o.first, pos.second + o.second);
    return out;
}

// Shifts the cells so that the smallest column and row are 0, then sorts them; two pieces of the
// same form and turn compare equal wherever they stand.
std::vector<Cell> Piece::Shape() const {
    std::vector<Cell> cells = Cells();
    int minX = 1 << 20, minY = 1 << 20;
    for (const Cell& c : cells) {
        minX = std::min(minX, c.first);
        minY = std::min(minY, c.second);
    }
    for (Cell& c : cells) c = {c.first - minX, c.second - minY};
    std::sort(cells.begin(), cells.end());
    return cells;
}

int Piece::MinColumn() const { return pos.first + MinOffset(*this, true); }

// A type outside the table gives a piece without cells.
Piece SpawnedPiece(int type, Cell pos) {
    Piece p;
    p.type = type;
    p.pos = pos;
    if (type >= 0 && type < static_cast<int>(kShapes.size()))
        for (const Cell& c : kShapes[static_cast<std::size_t>(type)]) p.offsets.push_back(c);
    return p;
}

// Looks at occupied cells only. Walls and floor have to be ruled out before the call.
bool Board::Fits(const std::vector<Cell>& cells) const {
    return std::none_of(cells.begin(), cells.end(), [this](const Cell& c) { return Has(c); });
}

std::optional<Piece> Board::Left(const Piece& p) const {
    // With the position in column 1 and a smallest offset of -1 the piece already touches column
    // 0, so it cannot move.
    if (p.pos.first + MinOffset(p, true) <= 0) return std::nullopt;
    Piece q = Moved(p, -1, 0);
    return Fits(q.Cells()) ? std::optional<Piece>(q) : std::nullopt;
}

std::optional<Piece> Board::Right(const Piece& p) const {
    if (p.pos.first + MaxOffset(p, true) >= kColumns - 1) return std::nullopt;
    Piece q = Moved(p, 1, 0);
    return Fits(q.Cells()) ? std::optional<Piece>(q) : std::nullopt;
}

// No value means that the piece rests, on the floor or on a cell; Drop and ReachablePlacements
// both rely on this.
std::optional<Piece> Board::Down(const Piece& p) const {
    if (p.pos.second + MinOffset(p, false) <= 0) return std::nullopt;
    Piece q = Moved(p, 0, -1);
    return Fits(q.Cells()) ? std::optional<Piece>(q) : std::nullopt;
}

std::optional<Piece> Board::Rotate(const Piece& p) const {
    Piece q = p;
    for (Cell& o : q.offsets) o = Turned(p.type, o);
    // The game first asks whether the turned cells are free where the piece stands.
    for (const Cell& c : q.Cells())
        if (c.second < 0 || Has(c)) return std::nullopt;
    // Then shifts it back into the columns, and takes it back if that spot is taken.
    const int lo = q.pos.first + MinOffset(q, true);
    const int hi = q.pos.first + MaxOffset(q, true);
    if (lo < 0) q.pos.first -= lo;
    if (hi > kColumns - 1) q.pos.first -= hi - (kColumns - 1);
    if (!Fits(q.Cells())) return std::nullopt;
    return q;
}

Piece Board::Drop(Piece p) const {
    while (const auto lower = Down(p)) p = *lower;
    return p;
}

std::vector<Placement> ReachablePlacements(const Board& board, const Piece& piece) {
    std::vector<Placement> out;
    // Sorted cells identify a resting place, so different turns that fill the same cells give one
    // placement, with the path found first.
    std::set<std::vector<Cell>> rests;
    Explore(board, piece, [&](const Piece& p, const std::vector<Move>& path) {
        if (board.Down(p)) return false;  // not resting yet
        std::vector<Cell> cells = p.Cells();
        std::sort(cells.begin(), cells.end());
        if (rests.insert(cells).second) out.push_back({p, path});
        // Never stops the search, so the whole reachable space is walked.
        return false;
    });
    return out;
}

// Compares the cells covered, not the turn, so any turn that fills the target will do. The path is
// empty if the piece is already there, and there is no value if it cannot get there.
std::optional<std::vector<Move>> PathTo(const Board& board, const Piece& from, const Piece& target) {
    std::vector<Cell> want = target.Cells();
    std::sort(want.begin(), want.end());
    std::optional<std::vector<Move>> found;
    Explore(board, from, [&](const Piece& p, const std::vector<Move>& path) {
        std::vector<Cell> cells = p.Cells();
        std::sort(cells.begin(), cells.end());
        if (cells != want) return false;
        found = path;
        return true;
    });
    return found;
}

Features Judge(const Board& board, const Piece& rested, const std::set<Cell>& staticCells) {
    Features f;
    std::set<Cell> cells = board.Cells();
    int top = -(1 << 20);
    for (const Cell& c : rested.Cells()) {
        cells.insert(c);
        top = std::max(top, c.second);
        f.landingHeight += c.second;
    }
    // The mean row of the piece's cells before clearing: rows 0, 0, 0 and 1 give 0.25.
    if (!rested.offsets.empty()) f.landingHeight /= static_cast<double>(rested.offsets.size());

    const std::vector<int> full = FullRows(cells);
    f.rowsCleared = static_cast<int>(full.size());
    // Cells of the piece that vanish, times the rows cleared: three cells in two full rows give 6.
    for (const Cell& c : rested.Cells()) f.erodedCells += Cleared(full, c) ? f.rowsCleared : 0;
    // Reaching the top row counts as lost only when nothing clears.
    f.toppedOut = full.empty() && top >= kTopOutRow;

    std::set<Cell> after;
    for (const Cell& c : cells) {
        if (Cleared(full, c)) {
            // Looked up before lowering, because staticCells still holds the positions from before
            // the clear.
            if (staticCells.count(c) != 0) ++f.staticCleared;
            continue;
        }
        after.insert(Lowered(full, c));
    }

    // Height is the highest filled row plus one, and 0 for an empty column. Empty cells beneath
    // that height are the holes counted below.
    std::array<int, kColumns> height{};
    for (const Cell& c : after)
        if (c.second >= 0 && c.first >= 0 && c.first < kColumns)
            height[static_cast<std::size_t>(c.first)] =
                std::max(height[static_cast<std::size_t>(c.first)], c.second + 1);
    for (int x = 0; x < kColumns; ++x) {
        const int h = height[static_cast<std::size_t>(x)];
        f.aggregateHeight += h;
        f.maxHeight = std::max(f.maxHeight, h);
        for (int y = 0; y < h; ++y)
            if (after.count({x, y}) == 0) ++f.holes;
        if (x + 1 < kColumns) f.bumpiness += std::abs(h - height[static_cast<std::size_t>(x + 1)]);
    }
    // Side walls and floor count as filled, so a gap at the edge is a change just like one between
    // cells; above the stack all is empty.
    const auto filled = [&after](int x, int y) { return x < 0 || x >= kColumns || y < 0 || after.count({x, y}) != 0; };
    for (int y = 0; y < f.maxHeight; ++y)
        for (int x = 0; x <= kColumns; ++x) f.rowTransitions += filled(x - 1, y) != filled(x, y) ? 1 : 0;
    for (int x = 0; x < kColumns; ++x) {
        // Runs one row past the highest column so that each top edge is counted: even an empty
        // column has one change, from floor to air.
        for (int y = 0; y <= f.maxHeight; ++y) f.columnTransitions += filled(x, y - 1) != filled(x, y) ? 1 : 0;
        int depth = 0;
        for (int y = f.maxHeight; y >= 0; --y) {
            // A well cell is empty with both neighbours filled. Each adds its depth so far, so a
            // well three deep costs 1 + 2 + 3 = 6, and any other cell starts the count afresh.
            if (!filled(x, y) && filled(x - 1, y) && filled(x + 1, y))
                f.wells += ++depth;
            else
                depth = 0;
        }
    }
    return f;
}

// Also updates staticCells in place: cleared ones drop out and the rest move down with the board.
// Judge needs the set as it was, so it has to run on this placement first.
Board Landed(const Board& board, const Piece& rested, std::set<Cell>& staticCells) {
    std::set<Cell> cells = board.Cells();
    for (const Cell& c : rested.Cells()) cells.insert(c);
    const std::vector<int> full = FullRows(cells);
    Board after;
    for (const Cell& c : cells)
        if (!Cleared(full, c)) after.Add(Lowered(full, c));
    std::set<Cell> remaining;
    for (const Cell& c : staticCells)
        if (!Cleared(full, c)) remaining.insert(Lowered(full, c));
    staticCells = std::move(remaining);
    return after;
}

// Sets ten weights and leaves the danger ones at their defaults, so Score still applies the height
// penalty with them.
Weights OnePieceWeights() {
    Weights w;
    w.height = 0.0;
    w.rows = 0.0;
    w.bumpiness = 0.0;
    w.landing = -1.0;
    w.eroded = 1.0;
    w.rowTransitions = -1.0;
    w.columnTransitions = -1.0;
    w.holes = -4.0;
    w.wells = -1.0;
    w.staticCleared = 1.0;
    return w;
}

double Score(const Features& f, const Weights& w) {
    // Far below ordinary scores, so a losing placement is taken only when nothing else is left.
    if (f.toppedOut) return -1e9;
    double s = w.height * f.aggregateHeight + w.rows * f.rowsCleared + w.holes * f.holes + w.bumpiness * f.bumpiness +
               w.staticCleared * f.staticCleared + w.landing * f.landingHeight +
               w.eroded * f.erodedCells + w.rowTransitions * f.rowTransitions +
               w.columnTransitions * f.columnTransitions + w.wells * f.wells;
    // Only the rows above dangerRow count: a stack two rows over it adds danger twice.
    if (f.maxHeight > w.dangerRow) s += w.danger * (f.maxHeight - w.dangerRow);
    return s;
}

}  // namespace bot
