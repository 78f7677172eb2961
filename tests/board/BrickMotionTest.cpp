// The per-frame step, side repeat, hard drop, rotation and shadow of real pieces.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/BrickHost.h"
#include "board/BrickPart.h"
#include "play/PlayFixture.h"

namespace {

using platform::Vec2;
using playtest::Cell;
using playtest::CellsOf;
using playtest::ClassicTest;
using playtest::Sorted;

class BrickMotionTest : public ClassicTest {
protected:
    // Keeps a piece from descending on its own for the next frames.
    static void Hold(Brick& b) { b.lastMoveDownTime = Now() + 1000; }
};

TEST_F(BrickMotionTest, NewPieceDescendsInItsFirstFrame) {
    Brick& b = Active(3, {5, 19});
    Frames(1);
    EXPECT_EQ(b.brickPos, (Vec2{5, 18}));
    // Then it waits its interval (1 s at difficulty 1 is 0.9 s).
    Seconds(0.85);
    EXPECT_EQ(b.brickPos.y, 18);
    Seconds(0.1);
    EXPECT_EQ(b.brickPos.y, 17);
}

TEST_F(BrickMotionTest, PieceThatCannotDescendRestsInItsFirstFrame) {
    Row(17, {});
    Brick& b = Active(6, {5, 18});
    bool stopped = false;
    b.onStopped = [&] { stopped = true; };
    Frames(1);
    EXPECT_FALSE(b.movable);
    EXPECT_FALSE(mc->holdable);
    // The landing highlight, then the callback 0.2 s later.
    EXPECT_FLOAT_EQ(b.parts.front()->image->GetColor().a, 0.6f);
    EXPECT_EQ(b.parts.front()->image->GetPicture(), b.sprites[7]);
    Seconds(0.15);
    EXPECT_FALSE(stopped);
    Seconds(0.1);
    EXPECT_TRUE(stopped);
    EXPECT_FLOAT_EQ(b.parts.front()->image->GetColor().a, 1.0f);
    EXPECT_EQ(b.parts.front()->image->GetPicture(), b.sprites[6]);
}

TEST_F(BrickMotionTest, VerticalBarTurnsAndShiftsBackIntoTheBoard) {
    Brick& b = Active(5, {0, 5});
    b.Rotate();
    std::vector<Vec2> offsets;
    for (const BrickPart* p : b.parts) offsets.push_back(p->pos);
    EXPECT_EQ(offsets, (std::vector<Vec2>{{-1, 1}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(b.brickPos, (Vec2{1, 5}));
    EXPECT_EQ(Sorted(CellsOf(b)), (std::vector<Cell>{{0, 6}, {1, 6}, {2, 6}, {3, 6}}));
    EXPECT_EQ(CountSound("Rotate"), 1u);
}

TEST_F(BrickMotionTest, SquareTurnsOntoItself) {
    Brick& b = Active(6, {4, 8});
    const auto before = Sorted(CellsOf(b));
    const Vec2 first = b.parts.front()->pos;
    b.Rotate();
    EXPECT_EQ(Sorted(CellsOf(b)), before);
    EXPECT_NE(b.parts.front()->pos, first);
}

// Rotations that are refused outright or undone after the sideways shift.
struct RotateCase {
    std::string name;
    int type;
    int turnsFirst;  // quarter turns made before the tested one
    Vec2 origin;
    std::vector<Cell> blockers;
    bool turned;  // the tested turn took effect
    bool sound;   // the tested turn played its sound and renewed the rest delay
};

TEST_F(BrickMotionTest, RotationIsRefusedOrUndoneWhenItDoesNotFit) {
    const std::vector<RotateCase> cases = {
        // Lying bar on row 0: turning it upright would reach row -2.
        {"below the floor", 5, 1, {4, -1}, {}, false, false},
        // T at (5, 5) turns its left cell up onto (5, 6): a settled cell there refuses it before any sound.
        {"onto a cell", 4, 0, {5, 5}, {{5, 6}}, false, false},
        // Upright bar at column 9 lies down to columns 8..11, shifts to 6..9 and hits (6, 6).
        {"blocked after the shift", 5, 0, {9, 5}, {{6, 6}}, false, true},
        {"free", 4, 0, {5, 5}, {}, true, true},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Brick* blocker = c.blockers.empty() ? nullptr : &Block(c.blockers);
        Brick& b = Active(c.type, {4, 10});
        for (int i = 0; i < c.turnsFirst; ++i) b.Rotate();
        b.brickPos = c.origin;
        b.UpdateBrickPos();
        b.lastMoveTime = 123.0;
        const std::size_t sounds = CountSound("Rotate");
        const auto cells = Sorted(CellsOf(b));
        const auto edges = b.borders.size();

        b.Rotate();
        EXPECT_EQ(Sorted(CellsOf(b)) != cells, c.turned);
        EXPECT_EQ(b.brickPos == c.origin, !c.turned || c.type == 4);
        EXPECT_EQ(CountSound("Rotate") - sounds, c.sound ? 1u : 0u);
        EXPECT_EQ(b.lastMoveTime != 123.0, c.sound);
        EXPECT_EQ(b.borders.size(), edges);
        if (blocker != nullptr) mc->RemoveBrick(*blocker);
    }
}

TEST_F(BrickMotionTest, HeldRightStepsAtOnceThenAfterPointTwoThenEveryPointOne) {
    Brick& b = Active(6, {0, 10});
    Frames(1);  // first frame: it descends once
    Hold(b);
    const double dt = 0.02;
    const double start = Now();
    b.StartMoveRight();
    std::vector<double> steps;
    float x = b.brickPos.x;
    for (int i = 0; i < 30; ++i) {
        Frames(1, dt);
        if (b.brickPos.x != x) {
            steps.push_back(Now() - start - dt);
            x = b.brickPos.x;
        }
    }
    ASSERT_GE(steps.size(), 4u);
    EXPECT_NEAR(steps[0], 0.0, 1e-6);
    EXPECT_GE(steps[1] - steps[0], 0.2);
    EXPECT_LE(steps[1] - steps[0], 0.2 + dt + 1e-6);
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_GE(steps[i] - steps[i - 1], 0.1 - 1e-6);
        EXPECT_LE(steps[i] - steps[i - 1], 0.1 + dt + 1e-6);
    }
    // Release: no more steps, and the next press steps at once again.
    b.StopMoveRight();
    EXPECT_TRUE(b.rightFirst);
    Frames(10, dt);
    EXPECT_EQ(b.brickPos.x, x);
    b.StartMoveRight();
    Frames(1, dt);
    EXPECT_EQ(b.brickPos.x, x + 1);
}

TEST_F(BrickMotionTest, BlockedLeftWaitsAndStepsAsSoonAsTheWayIsFree) {
    // A cell at (3, 9) blocks the square at (4, 9) until it has descended past it.
    Block({{3, 9}});
    Brick& b = Active(6, {4, 9});
    Frames(1);  // descends to (4, 8): still blocked by (3, 9)
    Hold(b);
    b.StartMoveLeft();
    Frames(3);
    EXPECT_EQ(b.brickPos.x, 4);
    EXPECT_TRUE(b.leftFirst);
    b.lastMoveDownTime = 0;  // lets it fall one row this frame
    Frames(1);
    EXPECT_EQ(b.brickPos, (Vec2{3, 7}));
    EXPECT_FALSE(b.leftFirst);

    // At column 0 a held left does nothing.
    Brick& wall = Active(5, {0, 10});
    Frames(1);
    Hold(wall);
    wall.StartMoveLeft();
    Frames(20);
    EXPECT_EQ(wall.brickPos.x, 0);
}

TEST_F(BrickMotionTest, HardDropFallsFastAndStillSlidesUntilItRests) {
    Brick& b = Active(6, {4, 12});
    Frames(1);
    b.MoveFlash();
    EXPECT_TRUE(b.flashed);
    EXPECT_FLOAT_EQ(b.speed, 0.0005f);
    EXPECT_EQ(CountSound("FastMove"), 1u);
    b.MoveFlash();  // a second press does nothing
    EXPECT_EQ(CountSound("FastMove"), 1u);

    ASSERT_TRUE(Until([&] { return b.brickPos.y == 0; }, 30));
    EXPECT_TRUE(b.movable);
    b.StartMoveRight();
    Frames(1);
    EXPECT_EQ(b.brickPos.x, 5);
    b.StopMoveRight();
    Seconds(0.6);
    EXPECT_FALSE(b.movable);

    // Releasing soft drop during a hard drop returns to the normal interval.
    Brick& c = Active(6, {4, 12});
    Frames(1);
    c.MoveFlash();
    c.StopMoveFast();
    EXPECT_FLOAT_EQ(c.speed, c.normalSpeed);
    EXPECT_TRUE(c.flashed);
}

TEST_F(BrickMotionTest, ShadowStandsWhereThePieceWouldLand) {
    // Upright bar with its lowest cell 10 rows up; a settled cell 3 rows below its bottom cell.
    Block({{5, 7}});
    Brick& b = Active(5, {5, 11});
    ASSERT_EQ(b.LowestRow(), 10);
    const Brick& shadow = *mc->shadowBrick;
    EXPECT_EQ(shadow.brickPos, (Vec2{5, 9}));
    for (std::size_t i = 0; i < b.parts.size(); ++i) EXPECT_EQ(shadow.parts[i]->pos, b.parts[i]->pos);

    // On an empty column the shadow reaches the floor; it follows rotations too.
    b.brickPos = {2, 11};
    b.UpdateBrickPos();
    EXPECT_EQ(shadow.brickPos, (Vec2{2, 1}));
    b.Rotate();
    EXPECT_EQ(shadow.brickPos.y + shadow.botLeft.y, 0);
    for (std::size_t i = 0; i < b.parts.size(); ++i) EXPECT_EQ(shadow.parts[i]->pos, b.parts[i]->pos);
}

// The collision and shadow searches pass over whole pieces by their kept bounds.
// On mixed boards (pieces turned, pieces that lost cells to a clear and so keep
// wider bounds) they answer as a look at every settled cell does.
TEST_F(BrickMotionTest, CollisionsAndTheShadowAgreeWithEveryCellOnMixedBoards) {
    std::mt19937 rng(20261226);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int blocked = 0;
    int free = 0;
    for (int board = 0; board < 40; ++board) {
        for (Brick* b : std::vector<Brick*>(mc->bricks)) mc->RemoveBrick(*b);
        const int pieces = pick(3, 14);
        for (int i = 0; i < pieces; ++i) {
            Brick& b = Resting(pick(0, Brick::NUM_TYPES - 1),
                               {static_cast<float>(pick(0, 9)), static_cast<float>(pick(0, 16))});
            if (pick(0, 2) == 0) {
                b.movable = true;
                b.Rotate();
                b.movable = false;
            }
            if (pick(0, 2) == 0) b.RemovePart(static_cast<int>(b.LowestRow()) + pick(0, 1));
        }
        std::set<Cell> settled;
        for (const Brick* b : mc->bricks)
            for (const Cell& c : CellsOf(*b)) settled.insert(c);

        Brick& active =
            Active(pick(0, Brick::NUM_TYPES - 1), {static_cast<float>(pick(1, 8)), static_cast<float>(pick(2, 19))});
        if (pick(0, 1) == 0) active.Rotate();
        const auto freeAfter = [&](int dx, int dy) {
            for (const auto& [x, y] : CellsOf(active))
                if (settled.count({x + dx, y + dy}) != 0) return false;
            return true;
        };
        for (const Vec2 delta : {Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, 0}}) {
            const bool expected = freeAfter(static_cast<int>(delta.x), static_cast<int>(delta.y));
            EXPECT_EQ(mc->CanMove(active, delta), expected)
                << "board " << board << " delta " << delta.x << "," << delta.y;
            ++(expected ? free : blocked);
        }
        int drop = 0;
        while (static_cast<int>(active.LowestRow()) - (drop + 1) >= 0 && freeAfter(0, -(drop + 1))) ++drop;
        const Vec2 landing = active.brickPos - Vec2{0, static_cast<float>(drop)};
        EXPECT_EQ(mc->shadowBrick->brickPos, landing) << "board " << board;
    }
    // The boards held both answers, many times.
    EXPECT_GT(blocked, 20);
    EXPECT_GT(free, 20);
}

TEST_F(BrickMotionTest, AfterAPauseTheFirstFrameCatchesUp) {
    Brick& b = Active(6, {4, 12});
    Frames(1);
    const float y = b.brickPos.y;
    mc->OnPauseClick();
    Seconds(3);
    EXPECT_EQ(b.brickPos.y, y);
    mc->OnResumeClick();
    Frames(1);
    EXPECT_EQ(b.brickPos.y, y - 1);
}

// A piece asks the controller that handed itself over; once that is gone a
// piece (here a template copy outside the play screen, which keeps the host)
// neither falls nor turns, and nothing reaches the dead controller.
TEST_F(BrickMotionTest, APieceWhoseGameIsGoneStandsStill) {
    Brick& copy = *engine->Instantiate(mc->brickTemplate->GetNode(), &engine->SceneRoot()).GetComponent<Brick>();
    copy.SpawnBrick(3, false);
    EXPECT_EQ(copy.Host(), static_cast<BrickHost*>(mc));
    engine->Destroy(mc->GetNode());
    Frames(1);
    ASSERT_EQ(MainController::instance, nullptr);
    EXPECT_EQ(copy.Host(), nullptr);
    copy.brickPos = {5, 10};
    copy.UpdateBrickPos();
    std::vector<Vec2> offsets;
    for (const BrickPart* p : copy.parts) offsets.push_back(p->pos);
    copy.Rotate();
    Seconds(2);
    EXPECT_EQ(copy.brickPos, (Vec2{5, 10}));
    for (std::size_t i = 0; i < copy.parts.size(); ++i) EXPECT_EQ(copy.parts[i]->pos, offsets[i]);
}

}  // namespace
