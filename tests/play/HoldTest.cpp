// The hold slot: the first hold, swaps, and every refused hold.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/PlayFixture.h"

namespace {

using platform::Vec2;
using playtest::ClassicTest;

// Drives the hold slot through OnHoldClick and checks the bricks and sounds it leaves behind. Each
// test first fixes the piece types it relies on, with Active for the falling piece and the helpers
// here for the preview slots. It then presses hold and compares types, positions and part counts
// with values read before the press.
class HoldTest : public ClassicTest {
protected:
    // Clears the slot's old parts before spawning, so that the part counts checked later belong to
    // one piece.
    void SetPreview(Brick& preview, int type) {
        preview.DestroyAllPart();
        preview.SpawnBrick(type, false);
    }
    void FillHold(int type) { SetPreview(*mc->holdBrick, type); }
};

TEST_F(HoldTest, FirstHoldTakesTheNextPieceAndAdvancesTheQueue) {
    Brick& active = Active(2, {3, 10});
    SetPreview(*mc->nextBrick, 4);
    // Read before the press, because the queue moves up: 2 goes to hold, 4 into play, and this
    // type into the next slot.
    const int second = mc->next2Brick->brickType;

    mc->OnHoldClick();
    EXPECT_EQ(CountSound("Hold"), 1u);
    EXPECT_EQ(mc->holdBrick->brickType, 2);
    EXPECT_EQ(mc->holdBrick->parts.size(), 4u);
    ASSERT_NE(mc->currentBrick, &active);
    EXPECT_EQ(mc->currentBrick->brickType, 4);
    EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, 19}));  // the spawn place, not where the old piece was
    EXPECT_EQ(mc->nextBrick->brickType, second);
    EXPECT_EQ(mc->nextBrick->parts.size(), 4u);
    EXPECT_EQ(mc->next2Brick->parts.size(), 4u);
    EXPECT_FALSE(mc->touchHereTxt->ActiveSelf());
    EXPECT_FALSE(mc->holdable);
    // The held piece has left the list, so just its replacement counts.
    EXPECT_EQ(mc->bricks.size(), 1u);
    EXPECT_EQ(mc->shadowBrick->parts.size(), 4u);
    EXPECT_EQ(mc->shadowBrick->brickType, 4);

    // A second press on the same piece is refused.
    Brick* now = mc->currentBrick;
    // The types differ here (4 in play, 2 held), so the refusal comes from the hold already used,
    // not from the same-type rule.
    mc->OnHoldClick();
    EXPECT_EQ(CountSound("CantHold"), 1u);
    EXPECT_EQ(mc->currentBrick, now);
    EXPECT_EQ(mc->holdBrick->brickType, 2);
}

TEST_F(HoldTest, SwapWithTheHeldTypeLeavesTheQueueAlone) {
    FillHold(3);
    Active(0, {3, 10});
    // Both previews are noted first, since a swap trades 0 for 3 without drawing on them.
    const int next = mc->nextBrick->brickType, next2 = mc->next2Brick->brickType;
    mc->OnHoldClick();
    EXPECT_EQ(mc->currentBrick->brickType, 3);
    EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, 19}));
    EXPECT_EQ(mc->holdBrick->brickType, 0);
    EXPECT_EQ(mc->nextBrick->brickType, next);
    EXPECT_EQ(mc->next2Brick->brickType, next2);
}

TEST_F(HoldTest, RefusedHoldsPlayCantHoldAndChangeNothing) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"same type as held",
         [&] {
             FillHold(3);
             Active(3, {3, 10});
         }},
        {"paused",
         [&] {
             Active(1, {3, 10});
             mc->OnPauseClick1();
         }},
        {"after the end",
         [&] {
             Active(1, {3, 10});
             mc->ShowEndGame(true, false);
         }},
        {"during the landing highlight",
         [&] {
             Row(0);
             Active(6, {3, 1});
             Frames(1);  // rests at once: highlight running
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game per case keeps a pause, an end or a filled slot from leaking into the next
        // one.
        StartGame(GameMode::CLASSIC_MODE);
        c.arrange();
        Brick* active = mc->currentBrick;
        // An empty slot counts as -1, so a piece wrongly put there shows up as a change.
        const int held = mc->holdBrick->parts.empty() ? -1 : mc->holdBrick->brickType;
        const std::size_t refused = CountSound("CantHold");
        mc->OnHoldClick();
        EXPECT_EQ(CountSound("CantHold"), refused + 1);
        EXPECT_EQ(mc->currentBrick, active);
        EXPECT_EQ(mc->holdBrick->parts.empty() ? -1 : mc->holdBrick->brickType, held);
    }
}

}  // namespace
