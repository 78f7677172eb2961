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
        ASSERT_NE(UICamera::instance, nullptr);
        const float s = UICamera::instance->areaScale;

        const Rect area = engine->FindNode("playArea")->WorldRect();
        EXPECT_NEAR(area.w, 580 * s, 0.01);
        EXPECT_NEAR(area.x + area.w / 2, view.x / 2, 0.01);
        EXPECT_NEAR(area.y + area.h / 2, view.y / 2, 0.01);
        EXPECT_LE(area.w, view.x - 40 + 0.01);
        EXPECT_LE(area.h, view.y - 290 + 0.01);

        const Rect panel = engine->FindNode("botPanel")->WorldRect();
        EXPECT_NEAR(panel.y + panel.h, area.y, 0.01);
        EXPECT_GE(panel.y, -0.01);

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
