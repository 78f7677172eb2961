// Both menu screens on phones, a tablet and a landscape window: the content is
// shown whole, the top bar stays at the top, and touches reach what is drawn;
// left alone, each draws the same picture every frame.

#include <string>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "platform/Render.h"
#include "screens/ScreensFixture.h"

namespace {

class ScreenShapes : public screenstest::ScreensTest {
protected:
    void ExpectInView(const std::string& name) {
        const platform::Rect r = Node(name).WorldRect();
        const platform::Vec2 view = engine->ViewSize();
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.w, view.x + 0.01f) << name;
        EXPECT_LE(r.y + r.h, view.y + 0.01f) << name;
    }
    void ExpectAtTop(const std::string& name) {
        const platform::Rect r = Node(name).WorldRect();
        EXPECT_GT(r.y, engine->ViewSize().y - 96.0f) << name << " is not in the top bar";
    }
};

TEST_F(ScreenShapes, EveryShapeShowsBothScreensWholeAndTakesTheirTouches) {
    const struct {
        const char* name;
        float w, h;
    } shapes[] = {
        {"phone 9:16", 1080, 1920}, {"phone 9:20", 1080, 2400}, {"tablet 3:4", 1536, 2048}, {"landscape", 1920, 1080}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        engine->SetScreenSize({s.w, s.h});
        Open(SceneId::Home);
        for (const char* n :
             {"titleCard", "classicBtn", "challengeBtn", "prevBtn", "nextBtn", "playBtn", "facebookBtn", "coinPill"})
            ExpectInView(n);
        ExpectAtTop("coinPill");
        Tap("challengeBtn");
        Tap("playBtn");
        ASSERT_EQ(Scene(), 1);

        for (const char* n : {"backBtn", "shopBtn", "worldCard", "level1", "level12", "playBtn"}) ExpectInView(n);
        ExpectAtTop("backBtn");
        ExpectAtTop("shopBtn");
        Tap("nextWorldBtn");
        EXPECT_TRUE(Node("lockedContent").ActiveSelf());
        Tap("prevWorldBtn");
        Tap("level1");
        EXPECT_EQ(Scene(), 2);
    }
}

// Left alone, a menu screen draws the same picture frame after frame, so the
// window is not repainted.
TEST_F(ScreenShapes, AMenuScreenLeftAloneDrawsTheSameEveryFrame) {
    for (SceneId scene : {SceneId::Home, SceneId::SelectLevel}) {
        SCOPED_TRACE(static_cast<int>(scene));
        Open(scene);
        Frames(30);
        const platform::DisplayList settled = platform::BuildDisplayList(*engine);
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            ASSERT_EQ(platform::BuildDisplayList(*engine), settled) << "frame " << i;
        }
    }
}

}  // namespace
