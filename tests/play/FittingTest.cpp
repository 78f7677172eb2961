// The real play screen at the shapes players use: the play area fits the
// view with the room it leaves free, the bottom panel sits under it, and
// every control is hit where it is drawn.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "platform/Text.h"
#include "play/PlayFixture.h"
#include "ui/Layout.h"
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

// The same phone width ever taller: the height a tall screen adds widens the
// board (the side column narrows) instead of lying empty, and every text of
// the side column, a four-digit score and the challenge timer included, still
// fits inside its panel.
TEST_F(FittingTest, ATallScreenWidensTheBoardAndTheSidePanelsStillHoldTheirTexts) {
    const struct {
        const char* name;
        platform::Vec2 screen;
        bool widens;  // than on 9:16
    } shapes[] = {
        {"9:16", {1080, 1920}, false},
        {"9:18", {1080, 2160}, true},
        {"9:20", {1080, 2400}, true},
        {"9:21", {1080, 2520}, true},
    };
    for (const int mode : {GameMode::CLASSIC_MODE, GameMode::CHALLENGE_MODE}) {
        float previous = 0, portrait = 0;
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + (mode == GameMode::CLASSIC_MODE ? " classic" : " challenge"));
            engine->SetScreenSize(shape.screen);
            StartGame(mode);
            mc->scoreText->SetText("8888");
            Frames(1);
            const float width = engine->FindNode("boardFrame")->WorldRect().w;
            EXPECT_GE(width, previous - 0.01f);
            previous = width;
            if (portrait == 0) portrait = width;
            if (shape.widens) {
                EXPECT_GE(width, portrait * 1.08f);
            }

            platform::Node* side = engine->FindNode("sideColumn");
            ASSERT_NE(side, nullptr);
            for (const auto& panel : side->Children()) {
                if (!panel->ActiveInHierarchy()) continue;
                const Rect box = panel->WorldRect();
                const std::function<void(platform::Node&)> check = [&](platform::Node& n) {
                    if (!n.ActiveInHierarchy()) return;
                    if (const auto* t = n.GetComponent<platform::Text>(); t != nullptr && !t->GetText().empty()) {
                        // Where the text is drawn across its node, by its alignment.
                        const float drawn =
                            ui::TextWidth(t->GetText(), t->GetFontSize(), t->IsBold()) * n.WorldTransform().scale.x;
                        const Rect r = n.WorldRect();
                        const float from = t->GetAlign() == platform::TextAlign::Left    ? r.x
                                           : t->GetAlign() == platform::TextAlign::Right ? r.x + r.w - drawn
                                                                                         : r.Center().x - drawn / 2;
                        EXPECT_GE(from, box.x - 0.5f) << n.Name() << " \"" << t->GetText() << "\" in " << panel->Name();
                        EXPECT_LE(from + drawn, box.x + box.w + 0.5f)
                            << n.Name() << " \"" << t->GetText() << "\" in " << panel->Name();
                    }
                    for (const auto& c : n.Children()) check(*c);
                };
                check(*panel);
            }
        }
    }
}

// Turning between a tall and an ordinary shape mid-game lays the side column
// out afresh: back on 9:16, every part of it, its texts included, is where and
// as it was before the turn.
TEST_F(FittingTest, AResizeToATallShapeAndBackRestoresTheSideColumn) {
    engine->SetScreenSize({1080, 1920});
    StartGame(GameMode::CHALLENGE_MODE);
    Frames(1);
    const auto snapshot = [&] {
        std::map<std::string, std::pair<Rect, std::string>> parts;
        const std::function<void(platform::Node&)> take = [&](platform::Node& n) {
            const auto* t = n.GetComponent<platform::Text>();
            parts[n.Name()] = {n.WorldRect(), t != nullptr ? t->GetText() : ""};
            for (const auto& c : n.Children()) take(*c);
        };
        take(*engine->FindNode("sideColumn"));
        return parts;
    };
    const auto before = snapshot();
    engine->SetScreenSize({1080, 2400});
    Frames(1);
    const auto tall = snapshot();
    EXPECT_NE(tall.at("holdHintTxt").second, before.at("holdHintTxt").second) << "the hint takes two lines";
    engine->SetScreenSize({1080, 1920});
    Frames(1);
    const auto after = snapshot();
    for (const auto& [name, part] : before) {
        SCOPED_TRACE(name);
        ASSERT_EQ(after.count(name), 1u);
        const Rect a = part.first, b = after.at(name).first;
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
        EXPECT_NEAR(a.w, b.w, 0.01f);
        EXPECT_NEAR(a.h, b.h, 0.01f);
        EXPECT_EQ(part.second, after.at(name).second);
    }
}

}  // namespace
