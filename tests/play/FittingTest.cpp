// The real play screen at the shapes players use: the play area fits the
// view with the room it leaves free, the bottom panel sits under it, and
// every control is hit where it is drawn.

#include <string>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "play/PlayFixture.h"
#include "ui/UICamera.h"

namespace {

using platform::Rect;

// `inner` lies inside `outer`, give or take rounding.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}

class FittingTest : public playtest::PlayTest {};

TEST_F(FittingTest, PlayAreaAndControlsFitEveryShape) {
    const struct {
        const char* name;
        platform::Vec2 screen;
    } shapes[] = {
        {"phone 9:16", {1080, 1920}},   {"phone 9:20", {1080, 2400}}, {"tablet 3:4", {1536, 2048}},
        {"desktop 16:9", {1920, 1080}}, {"design area", {580, 866}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        engine->SetScreenSize(shape.screen);
        StartGame(GameMode::CLASSIC_MODE);
        const platform::Vec2 view = engine->ViewSize();
        const Rect screen{0, 0, view.x, view.y};
        ASSERT_NE(UICamera::instance, nullptr);

        // The board and the controls lie inside the view and apart: the
        // controls under the board on a tall screen, beside it on a wide one.
        const Rect board = engine->FindNode("boardFrame")->WorldRect();
        EXPECT_TRUE(Inside(board, screen));
        for (const char* control : {"leftBtn", "rightBtn", "dropBtn"}) {
            const Rect r = engine->FindNode(control)->WorldRect();
            EXPECT_TRUE(Inside(r, screen)) << control;
            EXPECT_LT(r.Intersect(board).w * r.Intersect(board).h, 0.01f) << control;
        }
        // The board takes most of the height, whatever the shape.
        EXPECT_GE(board.h, 0.6f * view.y);
        for (const char* control : {"leftBtn", "downBtn", "rightBtn", "rotateBtn", "dropBtn", "pauseBtn", "holdBtn"}) {
            SCOPED_TRACE(control);
            platform::Node* node = engine->FindNode(control);
            ASSERT_NE(node, nullptr);
            const Rect r = node->WorldRect();
            EXPECT_TRUE(Rect({0, 0, view.x, view.y}).Contains(r.Center()));
            // The hit test finds the control (or a part of it) at its drawn centre.
            platform::Node* hit = engine->RayCast(r.Center());
            bool inside = false;
            for (platform::Node* n = hit; n != nullptr; n = n->Parent())
                if (n == node) inside = true;
            EXPECT_TRUE(inside);
        }
    }
}

}  // namespace
