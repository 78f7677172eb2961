/*
 * Feeds hand-made SDL events to an EventRouter and checks both things it drives: the keys and
 * pointers in the Input it was built on, and its own pause, repaint, quit and save flags. The
 * events go straight to Handle through Send, so no window is needed. Key and pointer results are
 * read after BeginFrame, which brings the events sent so far into the frame. The flags are read
 * from the router directly, and those behind a Take method are cleared by reading them.
 */
#include "platform/sdl/SdlEvents.h"

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

using platform::Input;
using platform::Key;
using platform::Vec2;
using platform::sdl::EventRouter;
using platform::sdl::Letterbox;

namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is filled in, so the router has to go by the key's position and not by the
    // character it types.
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

class SdlEventsTest : public ::testing::Test {
protected:
    // The last argument is pixels per window point, here two. With the map's scale of 2 they
    // cancel out: a mouse at point 145 is pixel 290 and design x 145.
    void Send(const SDL_Event& e) { router.Handle(e, map, {1160, 1732}, {2, 2}); }

    Input input;
    // Must stay declared after input, because members are built in order of declaration and the
    // router is built from it.
    EventRouter router{input};
    const Letterbox map{1160, 1732, 580, 866};  // scale 2, no bars
};

TEST_F(SdlEventsTest, KeysBecomeTheGameKeys) {
    const std::pair<SDL_Scancode, Key> table[] = {
        {SDL_SCANCODE_LEFT, Key::Left},   {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},   {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_S, Key::S},         {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_F, Key::F},         {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},  // the Android back key
        {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_RETURN, Key::Return},
    };
    // The press and the release each get a BeginFrame of their own, so each edge is seen in its
    // own frame. The release also leaves the key up for the next row, which matters for Escape,
    // reached from two scancodes.
    for (const auto& [code, key] : table) {
        SCOPED_TRACE(SDL_GetScancodeName(code));
        Send(KeyEvent(code, true));
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(key));
        Send(KeyEvent(code, false));
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyUp(key));
    }
}

TEST_F(SdlEventsTest, RepeatsAndOtherKeysAreIgnored) {
    // No first press comes before this one, so only the repeat flag can keep it from counting as a
    // key going down.
    Send(KeyEvent(SDL_SCANCODE_LEFT, true, true));
    Send(KeyEvent(SDL_SCANCODE_Q, true));
    input.BeginFrame();
    // Looks at each game key, so that Q can't turn up as some other key either.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(input.GetKeyDown(static_cast<Key>(k)));
}

TEST_F(SdlEventsTest, MouseAndTouchArriveInDesignCoordinates) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 145;  // window points; two pixels each
    press.button.y = 216;
    Send(press);
    SDL_Event synthetic = press;  // a touch echoed as a mouse press
    // Only the device id differs from the real press. The finger events already report the touch,
    // so letting this through would count it twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Send(synthetic);
    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    // SDL gives finger positions as fractions of the window, not in points. Here 0.5 of 1160 is
    // pixel 580, design x 290; 0.25 of 1732 is pixel 433, or 216.5 design units from the top.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    input.BeginFrame();

    const auto& events = input.PointerEvents();
    // Three events went in and two come out, the echoed press being dropped. The finger's release
    // is delivered although no press came before it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].down);
    EXPECT_NEAR(events[0].position.x, 145.0f, 1e-3f);
    // Design y grows upwards while window y grows downwards, hence the subtraction from the design
    // height of 866.
    EXPECT_NEAR(events[0].position.y, 866.0f - 216.0f, 1e-3f);
    EXPECT_FALSE(events[1].down);
    EXPECT_NEAR(events[1].position.x, 290.0f, 1e-3f);
    EXPECT_NEAR(events[1].position.y, 866.0f - 216.5f, 1e-3f);
}

// SDL's finger ids are any numbers; each finger down becomes a pointer of
// its own, the mouse stays pointer 0, and a finger's up ends its own pointer.
TEST_F(SdlEventsTest, EachFingerIsAPointerOfItsOwn) {
    const auto finger = [](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 0.5f;
        return e;
    };
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    Send(finger(SDL_FINGERDOWN, 811, 0.1f));
    // This id is too large for a 32-bit int, so it can't simply be narrowed into a pointer id.
    Send(finger(SDL_FINGERDOWN, 4000000000LL, 0.9f));
    Send(mouse);
    Send(finger(SDL_FINGERUP, 811, 0.1f));
    Send(finger(SDL_FINGERDOWN, 3, 0.5f));
    input.BeginFrame();
    const auto& events = input.PointerEvents();
    ASSERT_EQ(events.size(), 5u);
    // Finger 811 takes pointer 1, the large id takes 2 and the mouse is 0. The release of 811
    // still carries 1 and then frees it, so finger 3 gets 1 again while 2 is held.
    const int ids[] = {1, 2, 0, 1, 1};
    const bool downs[] = {true, true, true, false, true};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].id, ids[i]);
        EXPECT_EQ(events[i].down, downs[i]);
    }
    // 0.9 of 1160 is pixel 1044, which at scale 2 is design x 522.
    EXPECT_NEAR(events[1].position.x, 522.0f, 1e-3f);
}

TEST_F(SdlEventsTest, WindowStateDrivesPauseRepaintAndQuit) {
    EXPECT_TRUE(router.TakeRepaint());  // the first frame is always painted
    EXPECT_FALSE(router.TakeRepaint());
    EXPECT_FALSE(router.Paused());

    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(router.Paused());
    // Losing focus pauses without counting as minimised, so the two states have to be kept apart.
    EXPECT_FALSE(router.Minimised());
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(router.Paused());

    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(router.Paused());
    EXPECT_TRUE(router.Minimised());
    // Restoring ends the pause by itself, with no focus event needed after it.
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(router.Paused());
    EXPECT_TRUE(router.TakeRepaint());

    Send(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(router.TakeRepaint());
    EXPECT_FALSE(router.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(router.QuitRequested());
}

}  // namespace

namespace {

TEST_F(SdlEventsTest, EndingOrBackgroundingTheAppAsksForTheSaveOnce) {
    struct Case {
        SDL_Event event;
        bool flush;
    };
    SDL_Event quit{}, terminating{}, background{}, gone{}, lowMemory{};
    quit.type = SDL_QUIT;
    terminating.type = SDL_APP_TERMINATING;
    background.type = SDL_APP_WILLENTERBACKGROUND;
    gone.type = SDL_APP_DIDENTERBACKGROUND;
    lowMemory.type = SDL_APP_LOWMEMORY;
    const Case cases[] = {{quit, true},
                          {terminating, true},
                          {background, true},
                          {gone, true},
                          {WindowEvent(SDL_WINDOWEVENT_CLOSE), true},
                          {lowMemory, false},
                          {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
                          {KeyEvent(SDL_SCANCODE_ESCAPE, true), false}};
    // One router serves all the cases, so the quit in the first must not stop later events from
    // being handled. Taking the flag in each round keeps one case's request from showing up in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.type);
        Send(c.event);
        EXPECT_EQ(router.TakeFlush(), c.flush);
        EXPECT_FALSE(router.TakeFlush()) << "taken once";
    }
}

}  // namespace
