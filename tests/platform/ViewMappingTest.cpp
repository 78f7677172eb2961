// The window's pixels and the design units of the view the engine shows on
// it: no bars at any shape, and a click lands where the same design point is drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/sdl/ScreenMapping.h"
#include "platform/sdl/SdlEvents.h"

namespace {

using platform::Engine;
using platform::Vec2;
using platform::sdl::ViewMapping;

TEST(ViewMappingTest, TheViewFillsTheWindowAndClicksMapBackToWhatIsDrawn) {
    const struct {
        const char* name;
        int w, h;
        Vec2 view;
    } cases[] = {
        {"phone 9:16", 540, 960, {580, 1031.111f}},
        {"phone 9:20", 540, 1200, {580, 1288.889f}},
        {"tablet 3:4", 768, 1024, {649.5f, 866}},
        {"desktop 16:9", 1280, 720, {1539.556f, 866}},
        {"the design area at double size", 1160, 1732, {580, 866}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 view = Engine::FitView({static_cast<float>(c.w), static_cast<float>(c.h)});
        EXPECT_NEAR(view.x, c.view.x, 0.01);
        EXPECT_NEAR(view.y, c.view.y, 0.01);
        const auto map = ViewMapping(c.w, c.h);
        EXPECT_EQ(map.Area(), (platform::sdl::PixelRect{0, 0, c.w, c.h}));

        // A control drawn at design (100, 60, 80, 80): a click at its drawn centre reaches it.
        const platform::Rect drawn = map.ToPixels({100, 60, 80, 80});
        platform::Input input;
        platform::sdl::EventRouter router(input);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = static_cast<int>(drawn.x + drawn.w / 2);
        press.button.y = static_cast<int>(drawn.y + drawn.h / 2);
        router.Handle(press, map, {static_cast<float>(c.w), static_cast<float>(c.h)}, {1, 1});
        input.BeginFrame();
        ASSERT_EQ(input.PointerEvents().size(), 1u);
        const Vec2 at = input.PointerEvents()[0].position;
        const float pixel = 1.0f / map.Scale();  // the click's rounding to whole pixels
        EXPECT_NEAR(at.x, 140, pixel);
        EXPECT_NEAR(at.y, 100, pixel);
    }
}

}  // namespace
