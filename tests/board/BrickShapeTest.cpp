// Cells, bounds, outline and the destroy effect of real pieces on the play screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/Brick.h"
#include "board/BrickPart.h"
#include "platform/Animator.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "play/PlayFixture.h"

namespace {

using platform::Vec2;
using playtest::Cell;
using playtest::ClassicTest;

struct OutlineCount {
    int edges = 0;
    int outer = 0;
    int inner = 0;
};

OutlineCount CountOutline(const Brick& b) {
    OutlineCount c;
    for (const platform::Node* n : b.borders) {
        const std::string& name = n->Name();
        if (name.rfind("border", 0) == 0) ++c.edges;
        if (name.rfind("cornerOut", 0) == 0) ++c.outer;
        if (name.rfind("cornerIn", 0) == 0) ++c.inner;
    }
    return c;
}

class BrickShapeTest : public ClassicTest {};

struct ShapeCase {
    int type;
    Vec2 botLeft, topRight;
    int edges, outer, inner;
};

TEST_F(BrickShapeTest, OutlineFollowsEveryShapeAndIsRebuiltAfterRotation) {
    const std::vector<ShapeCase> cases = {
        {0, {0, -1}, {1, 1}, 10, 5, 1},  {1, {-1, -1}, {0, 1}, 10, 5, 1}, {2, {-1, -1}, {1, 0}, 10, 6, 2},
        {3, {-1, -1}, {1, 0}, 10, 6, 2}, {4, {-1, -1}, {1, 0}, 10, 6, 2}, {5, {0, -1}, {0, 2}, 10, 4, 0},
        {6, {0, 0}, {1, 1}, 8, 4, 4},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Brick& b = Resting(c.type, {4, 8});
        EXPECT_EQ(b.botLeft, c.botLeft);
        EXPECT_EQ(b.topRight, c.topRight);
        OutlineCount n = CountOutline(b);
        EXPECT_EQ(n.edges, c.edges);
        EXPECT_EQ(n.outer, c.outer);
        EXPECT_EQ(n.inner, c.inner);

        // A quarter turn keeps the shape, so the counts stay; the pieces are new.
        const std::vector<platform::Node*> before = b.borders;
        b.movable = true;
        b.Rotate();
        n = CountOutline(b);
        EXPECT_EQ(n.edges, c.edges);
        EXPECT_EQ(n.outer, c.outer);
        EXPECT_EQ(n.inner, c.inner);
        EXPECT_NE(b.borders.front(), before.front());
        mc->RemoveBrick(b);
    }
}

TEST_F(BrickShapeTest, OutlinePiecesSitOnTheCellEdges) {
    Brick& bar = Resting(5, {2, 3});
    // The top cell (0, 2) carries the top strip, 2 units below its top edge.
    bool topStrip = false, innerAtCentre = false;
    for (const platform::Node* n : bar.borders)
        if (n->Name() == "borderTop") topStrip = n->Layout().anchoredPosition == Vec2{0, 2 * 40 + 38};
    EXPECT_TRUE(topStrip);

    Brick& square = Resting(6, {6, 3});
    // Inner corners of the square meet at its centre (40, 40).
    int atCentre = 0;
    for (const platform::Node* n : square.borders) {
        if (n->Name().rfind("cornerIn", 0) != 0) continue;
        const Vec2 p = n->Layout().anchoredPosition;
        if (p.x >= 38 && p.x <= 40 && p.y >= 38 && p.y <= 40) ++atCentre;
    }
    innerAtCentre = atCentre == 4;
    EXPECT_TRUE(innerAtCentre);
}

TEST_F(BrickShapeTest, ShadowAndPreplacedPiecesHaveNoOutline) {
    const Brick& shadow = *mc->shadowBrick;
    ASSERT_EQ(shadow.parts.size(), 4u);
    EXPECT_TRUE(shadow.borders.empty());
    for (const BrickPart* p : shadow.parts) {
        EXPECT_EQ(p->image->GetPicture(), shadow.sprites[7]);
        EXPECT_FLOAT_EQ(p->image->GetColor().a, 0.2f);
        EXPECT_FALSE(p->frame->ActiveSelf());
    }

    Brick& block = Block({{0, 0}, {9, 0}});
    EXPECT_EQ(block.brickType, 8);
    EXPECT_EQ(block.botLeft, (Vec2{0, 0}));
    EXPECT_EQ(block.topRight, (Vec2{9, 0}));
    EXPECT_TRUE(block.borders.empty());
    for (const BrickPart* p : block.parts) {
        EXPECT_EQ(p->image->GetColor(), platform::Color::Grey());
        EXPECT_FALSE(p->frame->ActiveSelf());
    }
    // Ordinary cells show their frame and their own colour.
    const Brick& active = *mc->currentBrick;
    for (const BrickPart* p : active.parts) {
        EXPECT_TRUE(p->frame->ActiveSelf());
        EXPECT_EQ(p->image->GetPicture(), active.sprites[static_cast<std::size_t>(active.brickType)]);
    }
}

int CountEffects(const platform::Node& region) {
    int n = 0;
    for (const auto& child : region.Children())
        if (child->Name() == "destroyEffect" && !child->IsMarkedForDestroy()) ++n;
    return n;
}

TEST_F(BrickShapeTest, RemovePartDeletesOneRowAndLeavesEffectsThatGoAway) {
    // L at (3, 1): cells (3,0), (3,1), (3,2), (4,0); two of them in row 0.
    Brick& l = Resting(0, {3, 1});
    l.RemovePart(0);
    EXPECT_EQ(playtest::Sorted(playtest::CellsOf(l)), (std::vector<Cell>{{3, 1}, {3, 2}}));
    EXPECT_EQ(CountEffects(*mc->brickRegion), 2);
    EXPECT_NE(std::find(mc->bricks.begin(), mc->bricks.end(), &l), mc->bricks.end());

    // A row the piece does not occupy changes nothing.
    l.RemovePart(7);
    EXPECT_EQ(l.parts.size(), 2u);

    Frames(40);  // the effect removes itself
    EXPECT_EQ(CountEffects(*mc->brickRegion), 0);

    // Deleting the last cells takes the piece off the board.
    l.RemovePart(1);
    l.RemovePart(2);
    EXPECT_EQ(std::find(mc->bricks.begin(), mc->bricks.end(), &l), mc->bricks.end());
}

TEST_F(BrickShapeTest, DestroyEffectOfPreplacedCellUsesItsPicture) {
    Brick& block = Block({{2, 4}});
    block.RemovePart(4);
    const platform::Node* effect = nullptr;
    for (const auto& child : mc->brickRegion->Children())
        if (child->Name() == "destroyEffect") effect = child.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetComponentInChildren<platform::Image>()->GetPicture(), block.sprites[8]);
    // It stands where the cell stood.
    EXPECT_NEAR(effect->Layout().anchoredPosition.x, 2 * 40, 1e-3);
    EXPECT_NEAR(effect->Layout().anchoredPosition.y, 4 * 40, 1e-3);
}

TEST_F(BrickShapeTest, DestroyEffectFadesOutAndSwellsBeforeItGoes) {
    Brick& block = Block({{2, 4}});
    block.RemovePart(4);
    platform::Node* effect = nullptr;
    for (const auto& child : mc->brickRegion->Children())
        if (child->Name() == "destroyEffect") effect = child.get();
    ASSERT_NE(effect, nullptr);
    const platform::Node& burst = *effect->Find("burst");
    const auto alpha = [&] { return burst.GetComponent<platform::Group>()->GetAlpha(); };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(burst.Layout().scale.Near({1, 1}));

    Seconds(0.2);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_GT(burst.Layout().scale.x, 1.0f);
    const auto* anim = burst.GetComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying());

    Seconds(0.17);  // past its 0.35 s, before the effect's 0.4 s lifetime
    ASSERT_EQ(CountEffects(*mc->brickRegion), 1);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_NEAR(burst.Layout().scale.x, 1.25f, 1e-5);
    EXPECT_FALSE(anim->IsPlaying());
    Seconds(0.1);
    EXPECT_EQ(CountEffects(*mc->brickRegion), 0);
}

TEST_F(BrickShapeTest, CentreStaysTheSpawnCentreWhateverTheRotation) {
    Brick& l = Resting(0, {4, 8});
    l.movable = true;
    for (int turn = 0; turn < 4; ++turn) {
        EXPECT_EQ(l.GetCenter(), (Vec2{1, 0.5f}));
        l.Rotate();
    }
}

TEST_F(BrickShapeTest, EmptyingAPieceTwiceIsHarmless) {
    Brick& b = Resting(3, {4, 8});
    b.DestroyAllPart();
    EXPECT_TRUE(b.parts.empty());
    b.DestroyAllPart();
    EXPECT_TRUE(b.parts.empty());
}

}  // namespace

namespace {

// Every outline piece of a shape: which template it was copied from and where it sits.
using Placed = std::pair<std::string, Vec2>;

std::vector<Placed> OutlineOf(const Brick& b) {
    std::vector<Placed> out;
    for (const platform::Node* n : b.borders) out.emplace_back(n->Name(), n->Layout().anchoredPosition);
    return out;
}

bool Contains(const std::vector<Placed>& all, const Placed& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

TEST_F(BrickShapeTest, CornersUseTheirOwnTemplateAndSquare) {
    struct Case {
        std::string name;
        int type;
        std::vector<Placed> expected;  // among the outline pieces
        std::vector<Placed> absent;
    };
    const std::vector<Case> cases = {
        // L: the bottom cell (0,-1) has neighbours above and to the right: inner corner at its top-right.
        {"L inner", 0, {{"cornerIn3", {38, -2}}}, {{"cornerIn0", {0, -2}}, {"cornerIn2", {38, -40}}}},
        // T: the middle cell (0,0) gets inner corners at its bottom-left and bottom-right.
        {"T inner", 4, {{"cornerIn1", {0, 0}}, {"cornerIn2", {38, 0}}}, {{"cornerIn0", {0, 38}}}},
        // Upright bar: outer corners at the top cell's top two and the bottom cell's bottom two.
        {"I outer",
         5,
         {{"cornerOut0", {0, 118}}, {"cornerOut3", {38, 118}}, {"cornerOut1", {0, -40}}, {"cornerOut2", {38, -40}}},
         {{"cornerOut0", {0, 78}}}},
        // Upright bar: one strip per open side, top and right strips 2 units inside the cell.
        {"I edges",
         5,
         {{"borderTop", {0, 118}},
          {"borderBottom", {0, -40}},
          {"borderLeft", {0, -40}},
          {"borderLeft", {0, 80}},
          {"borderRight", {38, -40}},
          {"borderRight", {38, 80}}},
         {{"borderTop", {0, 78}}, {"borderBottom", {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brick& b = Resting(c.type, {4, 8});
        const auto outline = OutlineOf(b);
        for (const Placed& p : c.expected)
            EXPECT_TRUE(Contains(outline, p)) << p.first << " at " << p.second.x << "," << p.second.y;
        for (const Placed& p : c.absent)
            EXPECT_FALSE(Contains(outline, p)) << p.first << " at " << p.second.x << "," << p.second.y;
        mc->RemoveBrick(b);
    }
}

TEST_F(BrickShapeTest, OutlineIsBuiltEdgesThenOuterThenInner) {
    const Brick& t = Resting(4, {4, 8});
    int phase = 0;  // 0 edges, 1 outer corners, 2 inner corners
    for (const platform::Node* n : t.borders) {
        const std::string& name = n->Name();
        const int p = name.rfind("border", 0) == 0 ? 0 : name.rfind("cornerOut", 0) == 0 ? 1 : 2;
        EXPECT_GE(p, phase) << name;
        phase = p;
    }
    EXPECT_EQ(phase, 2);
}

}  // namespace
