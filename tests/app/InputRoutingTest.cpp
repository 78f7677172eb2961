// Who reacts to a key on the real play screen, for each stack of dialogs,
// offers and the pause over it, and on the home and level-selection screens;
// the ad layer hears every back press whatever takes it; a dialog destroyed
// while it holds input hands it back.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "app/SceneRegistry.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "play/MainController.h"
#include "progress/GameMode.h"
#include "progress/Utils.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"
#include "ui/SceneButtons.h"
#include "ui/SceneId.h"

namespace {

using platform::Key;
using State = MainController::GAMESTATE;
using ZorType::Channel;

constexpr double kSettle = 0.5;  // a dialog pops in or out

class InputRoutingTest : public adtest::AdFixture {
protected:
    void SetUp() override {
        Start(Channel::NONE, true, testsupport::RepoResources());
        RegisterGameScenes(*engine);
        Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
    }
    MainController& Play() {
        engine->LoadScene(static_cast<int>(SceneId::Play));
        Frames(2);
        EXPECT_NE(MainController::instance, nullptr);
        EXPECT_NE(DialogController::instance, nullptr);
        return *MainController::instance;
    }
    void Press(Key k) {
        engine->input().QueueKey(k, true);
        Frames(1);
        engine->input().QueueKey(k, false);
        Frames(1);
    }
    static DialogController& Dialogs() { return *DialogController::instance; }
    static std::optional<DialogType> Top() {
        const Dialog* d = Dialogs().current;
        return d != nullptr ? std::optional<DialogType>(d->dialogType) : std::nullopt;
    }
    static Dialog* Question() { return Dialogs().ShowYesNoDialog("", "?", nullptr, nullptr, DialogShow::STACK); }
};

TEST_F(InputRoutingTest, EachKeyReachesOnlyTheTopmostThatTakesIt) {
    struct Case {
        const char* stack;
        void (*build)(MainController&);
        Key key;
        State state;                    // the game's state afterwards
        std::optional<DialogType> top;  // the dialog on top afterwards
        bool dropped;                   // the piece keys reached the board
    };
    const Case cases[] = {
        {"the screen alone", [](MainController&) {}, Key::Escape, State::PAUSED, DialogType::Pause, false},
        {"the pause dialog", [](MainController& mc) { mc.OnPauseClick(); }, Key::Escape, State::PLAYING, std::nullopt,
         false},
        {"a question over the pause dialog",
         [](MainController& mc) {
             mc.OnPauseClick();
             Question();
         },
         Key::Escape, State::PAUSED, DialogType::Pause, false},
        {"a question the back key cannot close", [](MainController&) { Question()->enableEscapeToClose = false; },
         Key::Escape, State::PLAYING, DialogType::YesNo, false},
        {"the classic continue offer", [](MainController& mc) { mc.continuePanel->SetActive(true); }, Key::Escape,
         State::PLAYING, std::nullopt, false},
        {"the challenge continue offer",
         [](MainController& mc) {
             // As the time-up does it: paused, the offer replacing whatever is up.
             mc.gameState = State::PAUSED;
             Dialogs().ShowDialog(Dialogs().GetDialog(DialogType::Continue), DialogShow::REPLACE_CURRENT);
         },
         Key::Escape, State::PAUSED, DialogType::Continue, false},
        {"a piece key under the pause dialog", [](MainController& mc) { mc.OnPauseClick(); }, Key::Space,
         State::PAUSED, DialogType::Pause, true},
        {"a piece key under the continue offer",
         [](MainController& mc) {
             mc.gameState = State::PAUSED;
             Dialogs().ShowDialog(Dialogs().GetDialog(DialogType::Continue), DialogShow::REPLACE_CURRENT);
         },
         Key::Space, State::PAUSED, DialogType::Continue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        MainController& mc = Play();
        c.build(mc);
        Seconds(kSettle);
        ASSERT_NE(mc.currentBrick, nullptr);
        const Brick* piece = mc.currentBrick;
        NewCalls();
        Press(c.key);
        Seconds(kSettle);
        EXPECT_EQ(mc.gameState, c.state);
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(piece->flashed, c.dropped);
        // The ad layer watches the back key on every screen, under every stack.
        EXPECT_EQ(Count(NewCalls(), "onQuitGame"), c.key == Key::Escape ? 1 : 0);
    }
}

// The first screen: the back key closes the shop on top, else it is the
// screen's own (its quit question does nothing); the ad layer hears both.
TEST_F(InputRoutingTest, OnTheHomeScreenTheBackKeyClosesTheShopOrIsTheScreens) {
    struct Case {
        const char* stack;
        bool shop;
    };
    for (const Case c : {Case{"the home screen alone", false}, Case{"the shop over it", true}}) {
        SCOPED_TRACE(c.stack);
        engine->LoadScene(static_cast<int>(SceneId::Home));
        Frames(2);
        if (c.shop) {
            ASSERT_NE(Dialogs().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT), nullptr);
        }
        Seconds(kSettle);
        NewCalls();
        Press(Key::Escape);
        Seconds(kSettle);
        EXPECT_EQ(Top(), std::nullopt);
        EXPECT_EQ(engine->CurrentScene(), static_cast<int>(SceneId::Home));
        EXPECT_EQ(Count(NewCalls(), "onQuitGame"), 1);
    }
}

// The level selection: its back button does not listen for the back key (that
// is the ad layer's quit flow), so the key only closes the dialog on top; a
// scene button set to listen for it goes home only with no dialog up.
TEST_F(InputRoutingTest, OnTheLevelSelectionTheBackKeyClosesOnlyTheTopDialog) {
    struct Case {
        const char* stack;
        bool backButtonHearsTheKey;
        void (*build)();
        Key key;
        SceneId scene;                  // the screen afterwards
        std::optional<DialogType> top;  // the dialog on top afterwards
    };
    const auto shop = [] { Dialogs().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT); };
    const Case cases[] = {
        {"the level selection alone", false, [] {}, Key::Escape, SceneId::SelectLevel, std::nullopt},
        {"the shop over it", false, shop, Key::Escape, SceneId::SelectLevel, std::nullopt},
        {"a question over the shop",
         false,
         [] {
             Dialogs().ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
             Question();
         },
         Key::Escape, SceneId::SelectLevel, DialogType::Shop},
        {"a key nobody there takes", false, [] {}, Key::Return, SceneId::SelectLevel, std::nullopt},
        {"a back button that hears the key", true, [] {}, Key::Escape, SceneId::Home, std::nullopt},
        {"the shop over a back button that hears the key", true, shop, Key::Escape, SceneId::SelectLevel,
         std::nullopt},
    };
    Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        engine->LoadScene(static_cast<int>(SceneId::SelectLevel));
        Frames(2);
        ASSERT_EQ(engine->CurrentScene(), static_cast<int>(SceneId::SelectLevel));
        platform::Node* back = engine->FindNode("backBtn");
        ASSERT_NE(back, nullptr);
        back->GetComponent<ButtonGotoScene>()->useKeyCode = c.backButtonHearsTheKey;
        c.build();
        Seconds(kSettle);
        NewCalls();
        Press(c.key);
        Seconds(kSettle);
        EXPECT_EQ(engine->CurrentScene(), static_cast<int>(c.scene));
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(Count(NewCalls(), "onQuitGame"), c.key == Key::Escape ? 1 : 0);
    }
}

TEST_F(InputRoutingTest, ADialogDestroyedWhileItHoldsTheBackKeyHandsItBack) {
    MainController& mc = Play();
    Question()->enableEscapeToClose = false;
    Seconds(kSettle);
    Press(Key::Escape);
    ASSERT_EQ(mc.gameState, State::PLAYING) << "held by the question";

    // Destroyed by someone else, not closed; the back key goes to the game in the very next frame.
    engine->Destroy(Dialogs().current->GetNode());
    Press(Key::Escape);
    EXPECT_EQ(mc.gameState, State::PAUSED);
    EXPECT_EQ(Top(), DialogType::Pause);

    // The same for the pause dialog: the game beneath takes the press and resumes.
    Seconds(kSettle);
    engine->Destroy(Dialogs().current->GetNode());
    Press(Key::Escape);
    Seconds(kSettle);
    EXPECT_EQ(mc.gameState, State::PLAYING);
    EXPECT_EQ(Top(), std::nullopt);

    // A dialog waiting beneath one that is destroyed still covers the game:
    // it comes back on top, and the press is nobody's.
    Question();
    Seconds(kSettle);
    Question();
    Seconds(kSettle);
    engine->Destroy(Dialogs().current->GetNode());
    Press(Key::Escape);
    Seconds(kSettle);
    EXPECT_EQ(mc.gameState, State::PLAYING);
    EXPECT_EQ(Top(), DialogType::YesNo);
    EXPECT_EQ(Dialogs().dialogs.size(), 1u);
}

}  // namespace
