// The play-screen fitting at the shapes players use: the camera's view, the
// play area's scale and the bottom panel's height, refitted on a resize.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "support/EngineFixture.h"
#include "ui/UICamera.h"

namespace {

using platform::Node;
using platform::Vec2;

struct Fit {
    const char* name;
    Vec2 screen;       // pixels
    float orthoSize;   // half the visible height, units
    Vec2 virtualSize;  // design pixels the camera shows
    float scale;       // the play area's
    float panelY;      // the bottom panel's anchored height
};

// Worked by hand from the fitting rules with the game's range: widths 580,
// heights 866 to 1289 (minAspect 1.49310, maxAspect 2.22241), 100 pixels a unit.
const std::vector<Fit> kFits = {
    // 1.77778: width kept; s = min(741.11 / 866, 540 / 580).
    {"phone 9:16", {1080, 1920}, 5.15556f, {580, 1031.11f}, 0.855788f, 145.0f},
    // 2.22222: width kept; the width limits s, so the panel sits lower than 145.
    {"phone 9:20", {1080, 2400}, 6.44444f, {580, 1288.89f}, 0.931034f, 241.31f},
    // 2.44444, taller than the range: still the design width, more height shown.
    {"phone 9:22", {1080, 2640}, 7.08889f, {580, 1417.78f}, 0.931034f, 305.75f},
    // 1.33333, wider than the range: the design height, more width.
    {"tablet 3:4", {1536, 2048}, 4.33f, {649.5f, 866}, 0.665127f, 145.0f},
    {"desktop 16:9", {1920, 1080}, 4.33f, {1539.56f, 866}, 0.665127f, 145.0f},
    {"design area", {580, 866}, 4.33f, {580, 866}, 0.665127f, 145.0f},
};

class UICameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene(0, [this](platform::Engine&, Node& root) {
            auto& screen = root.CreateChild("screen");
            screen.Stretch();
            auto& area = screen.CreateChild("playArea");
            area.Place({0.5f, 0.5f}, {0, 0}, {580, 866});
            auto& target = area.CreateChild("target");
            target.Place({0, 0}, {500, 60}, {100, 100});
            target.AddComponent<platform::Button>().AddListener([this] { ++clicks; });
            auto& panel = screen.CreateChild("botPanel");
            panel.Place({0.5f, 0.0f}, {0, 0}, {580, 138}, {0.5f, 1.0f});
            camera = &screen.AddComponent<UICamera>();
            camera->screenTransform = &area;
            camera->botPanel = &panel;
        });
    }
    void Show(Vec2 screen) {
        engine->SetScreenSize(screen);
        engine->LoadScene(0);
        Frames(1);
        ASSERT_EQ(UICamera::instance, camera);
    }

    UICamera* camera = nullptr;
    int clicks = 0;
};

TEST_F(UICameraTest, FitsThePlayAreaAndPlacesTheBottomPanel) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(f.name);
        Show(f.screen);
        EXPECT_NEAR(camera->orthographicSize, f.orthoSize, 1e-3);
        EXPECT_NEAR(camera->virtualWidth, f.virtualSize.x, 0.05);
        EXPECT_NEAR(camera->virtualHeight, f.virtualSize.y, 0.05);
        EXPECT_NEAR(camera->areaScale, f.scale, 1e-5);
        EXPECT_NEAR(camera->screenTransform->Layout().scale.x, f.scale, 1e-5);
        EXPECT_NEAR(camera->screenTransform->Layout().scale.y, f.scale, 1e-5);
        EXPECT_NEAR(camera->botPanel->Layout().anchoredPosition.y, f.panelY, 0.05);
        // The screen shows exactly what the camera does, so the layout fits what is drawn.
        EXPECT_NEAR(engine->ViewSize().x, f.virtualSize.x, 0.05);
        EXPECT_NEAR(engine->ViewSize().y, f.virtualSize.y, 0.05);
        // The panel's top meets the play area's bottom.
        const float areaBottom = camera->screenTransform->WorldRect().y;
        EXPECT_NEAR(camera->botPanel->WorldRect().y + camera->botPanel->WorldRect().h, areaBottom, 0.05);
    }
}

TEST_F(UICameraTest, RefitsWhenTheScreenChangesSize) {
    Show(kFits[0].screen);
    for (const Fit& f : kFits) {
        SCOPED_TRACE(f.name);
        engine->SetScreenSize(f.screen);
        Frames(1);
        EXPECT_NEAR(camera->areaScale, f.scale, 1e-5);
        EXPECT_NEAR(camera->botPanel->Layout().anchoredPosition.y, f.panelY, 0.05);
    }
}

// A touch at the centre of what is drawn reaches the scaled control.
TEST_F(UICameraTest, TouchesLandOnTheScaledPlayArea) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(f.name);
        Show(f.screen);
        clicks = 0;
        const Node* target = engine->FindNode("target");
        const platform::Rect r = target->WorldRect();
        EXPECT_NEAR(r.w, 100 * f.scale, 1e-3);
        engine->input().QueuePointer(r.Center(), true);
        Frames(1);
        engine->input().QueuePointer(r.Center(), false);
        Frames(1);
        EXPECT_EQ(clicks, 1);
        // Just outside it, nothing.
        const Vec2 outside{r.x + r.w + 2, r.y + r.h / 2};
        engine->input().QueuePointer(outside, true);
        Frames(1);
        engine->input().QueuePointer(outside, false);
        Frames(1);
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
