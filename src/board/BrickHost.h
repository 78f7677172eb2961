#pragma once

// What a piece asks of the game it falls in: whether play runs, where it may
// move and turn, and what to tell as it moves, comes to rest and empties. The
// play controller answers (it hands itself to its pieces as it wakes); a piece
// whose host is gone, or that never had one, stands still.

#include "platform/Math.h"

class Brick;

class BrickHost {
public:
    static constexpr int NUM_COL = 10;  // the board's columns

    virtual ~BrickHost() = default;

    virtual bool IsPlaying() const = 0;
    virtual bool CanMove(const Brick& brick, platform::Vec2 delta) const = 0;
    virtual bool CanRotate(const Brick& brick) const = 0;
    // The falling piece moved: its shadow follows.
    virtual void UpdateShadow() = 0;
    // A piece comes to rest: no hold until the next one, and, unless it ends a
    // loose fall, the landing's settling starts now.
    virtual void OnBrickResting(bool settling) = 0;
    virtual void OnBrickStoppedFall() = 0;
    // A piece lost its last cell.
    virtual void RemoveBrick(Brick& brick) = 0;
};
