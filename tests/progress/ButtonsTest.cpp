/*
 * Drives the click sound, the two-state and settings toggles, and the pause dialog through a
 * running engine. The fixture puts the sound and music players into the scene. Each test then
 * builds its nodes detached, attaches them, presses the engine button and compares handler counts,
 * pictures, stored switches and the audio history. Sounds are judged by taking the history length
 * first and reading the volumes of what was added afterwards. The pause dialog tests build on the
 * same fixture and add a dialog with two toggles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "progress/ButtonMusicToggle.h"
#include "progress/ButtonSoundToggle.h"
#include "progress/Music.h"
#include "progress/MyButton.h"
#include "ui/PauseSettings.h"
#include "progress/Settings.h"
#include "progress/Sound.h"
#include "progress/TButton.h"

namespace {

// Counts its clicks, after the standard click.
class CountingButton : public platform::ComponentT<CountingButton, MyButton> {
public:
    // The base handler runs before the count goes up, so the override adds to the standard click
    // and does not replace it.
    void OnButtonClick() override {
        MyButton::OnButtonClick();
        ++clicks;
    }
    int clicks = 0;
};

platform::Picture MakePicture() { return std::make_shared<platform::PixelImage>(); }

class Buttons : public progresstest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        auto players = std::make_unique<platform::Node>("Players");
        players->AddComponent<Sound>();
        players->AddComponent<Music>();
        // Both players must be in the scene before a test body runs, because the tests reach them
        // through Sound::instance and Music::instance.
        engine->SceneRoot().AddChild(std::move(players));
        Frames(1);
    }
    // A detached button node with an engine button, an image and component T.
    template <class T>
    std::unique_ptr<platform::Node> Detached(const char* name) {
        // The node stays outside the scene, so a test can still set fields on T, or use the node
        // purely as a template, before anything wakes.
        auto node = std::make_unique<platform::Node>(name);
        node->AddComponent<platform::Button>();
        node->AddComponent<platform::Image>();
        node->AddComponent<T>();
        return node;
    }
    // Attaches a complete node, so T finds its engine button and image already there when it
    // enters the scene. The scene owns the result, and the reference is good only until that node
    // is destroyed.
    template <class T>
    T& Make(const char* name) {
        return *engine->SceneRoot().AddChild(Detached<T>(name)).template GetComponent<T>();
    }
    // Goes through the engine button and not straight to OnButtonClick, so the listener binding is
    // tested too. The node must carry a platform::Button, since the pointer is used unchecked.
    static void Click(platform::Node& node) {
        auto* button = node.GetComponent<platform::Button>();
        button->Press();
        button->Release(true);
    }
    // The volumes of the button sounds played since `from`.
    std::vector<float> ButtonSounds(std::size_t from) const {
        // Muted sounds are in the history as well, with volume 0, so the size of the result counts
        // the clicks heard and unheard. Other clips are filtered out by name.
        std::vector<float> volumes;
        const auto& history = engine->audio().History();
        for (std::size_t i = from; i < history.size(); ++i)
            if (history[i].clip == "Button") volumes.push_back(history[i].volume);
        return volumes;
    }
    // Take this after the set-up and just before the action: it is the start index for
    // ButtonSounds, and anything played earlier falls below it.
    std::size_t Played() const { return engine->audio().History().size(); }
};

TEST_F(Buttons, EveryClickPlaysTheButtonSoundFirst) {
    auto& button = Make<CountingButton>("b");
    const auto from = Played();
    Click(button.GetNode());
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(ButtonSounds(from), (std::vector<float>{1.0f}));
}

// A button component on a node with no platform::Button ends up with a null Target, and the two
// frames show that updating it in that state does no harm.
TEST_F(Buttons, ANodeWithoutAnEngineButtonIsLeftAlone) {
    auto node = std::make_unique<platform::Node>("plain");
    node->AddComponent<CountingButton>();
    auto& attached = engine->SceneRoot().AddChild(std::move(node));
    EXPECT_EQ(attached.GetComponent<CountingButton>()->Target(), nullptr);
    Frames(2);
}

// Copying must not carry the original's listener along: one click on the copy gives 1 on the copy
// and leaves the original at 0.
TEST_F(Buttons, ACopiedButtonCallsItsOwnHandler) {
    auto& original = Make<CountingButton>("original");
    auto& copy = engine->Instantiate(original.GetNode());
    Click(copy);
    EXPECT_EQ(copy.GetComponent<CountingButton>()->clicks, 1);
    EXPECT_EQ(original.clicks, 0);
    // The original is destroyed; the copy keeps working.
    engine->Destroy(original.GetNode());
    // The frame lets the destruction go through before the copy is clicked again.
    Frames(1);
    Click(copy);
    EXPECT_EQ(copy.GetComponent<CountingButton>()->clicks, 2);
}

// The template never enters the scene, so its copy has to make its own binding. Exactly one
// listener shows that the binding was neither missed nor made twice.
TEST_F(Buttons, ACopyOfADetachedTemplateBindsWhenItWakes) {
    auto tmpl = Detached<CountingButton>("template");
    auto& copy = engine->Instantiate(*tmpl);
    Click(copy);
    EXPECT_EQ(copy.GetComponent<CountingButton>()->clicks, 1);
    EXPECT_EQ(copy.GetComponent<platform::Button>()->onClick.Size(), 1u);
}

TEST_F(Buttons, ATwoStateButtonFlipsAndShowsItsPicture) {
    auto node = Detached<TButton>("t");
    // The pointer survives the std::move below, since only ownership of the node passes on and the
    // node itself stays where it is.
    auto* t = node->GetComponent<TButton>();
    // Each call to MakePicture makes a separate object, so the comparisons below can tell the two
    // states apart even though both pictures are blank.
    t->on = MakePicture();
    t->off = MakePicture();
    engine->SceneRoot().AddChild(std::move(node));
    auto* image = t->GetNode().GetComponent<platform::Image>();

    t->SetIsOn(true);
    EXPECT_EQ(image->picture, t->on);
    Click(t->GetNode());
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(image->picture, t->off);
    Click(t->GetNode());
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(image->picture, t->on);
}

TEST_F(Buttons, TheSoundToggleIsHeardWhicheverWayItGoes) {
    auto& toggle = Make<ButtonSoundToggle>("sound");
    EXPECT_TRUE(toggle.IsOn());

    auto from = Played();
    Click(toggle.GetNode());
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_TRUE(Sound::instance->OutputMuted());
    // Once before the switch (heard), once after (muted).
    EXPECT_EQ(ButtonSounds(from), (std::vector<float>{1.0f, 0.0f}));

    from = Played();
    // The mirror image of the first click: the output is still muted when the first sound plays,
    // giving 0, and open again for the second, giving 1.
    Click(toggle.GetNode());
    EXPECT_TRUE(Settings::SoundEnabled());
    EXPECT_EQ(ButtonSounds(from), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(Buttons, TheTogglesShowTheStoredSwitches) {
    // The switches are stored before the toggles are made, because a toggle takes its state from
    // them when it is set up.
    Settings::SetSoundEnabled(false);
    Settings::SetMusicEnabled(false);
    EXPECT_FALSE(Make<ButtonSoundToggle>("sound").IsOn());
    EXPECT_FALSE(Make<ButtonMusicToggle>("music").IsOn());
}

TEST_F(Buttons, TheMusicToggleStopsAndRestartsTheTrack) {
    Music::instance->Play(Music::Type::MainMusic);
    // The track is given 0.6 seconds before it is expected to play, here and after the restart
    // below. Stopping is checked right after the click, with no wait.
    Seconds(0.6);
    ASSERT_TRUE(Music::instance->IsPlaying());

    auto& toggle = Make<ButtonMusicToggle>("music");
    const auto from = Played();
    Click(toggle.GetNode());
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(Settings::MusicEnabled());
    EXPECT_FALSE(Music::instance->IsPlaying());
    // Only the count matters here: like the sound toggle, the music toggle plays the button sound
    // twice per click.
    EXPECT_EQ(ButtonSounds(from).size(), 2u);

    Click(toggle.GetNode());
    EXPECT_TRUE(Settings::MusicEnabled());
    Seconds(0.6);
    EXPECT_TRUE(Music::instance->IsPlaying());
}

// Adds a dialog whose switches are plain engine toggles, wired by hand to the music and sound
// fields of PauseSettings.
class PauseSettingsTest : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        auto dialog = std::make_unique<platform::Node>("PauseDialog");
        auto& settings = dialog->AddComponent<PauseSettings>();
        // Both fields are filled while the dialog is detached, so PauseSettings never enters the
        // scene with a null toggle.
        settings.music = &dialog->CreateChild("music").AddComponent<platform::Toggle>();
        settings.sound = &dialog->CreateChild("sound").AddComponent<platform::Toggle>();
        engine->SceneRoot().AddChild(std::move(dialog));
        pause = &settings;
    }
    // Not owned: the scene holds the dialog, and the pointer dangles once a test destroys that
    // node.
    PauseSettings* pause = nullptr;
};

TEST_F(PauseSettingsTest, TheControlsStartFromTheStoredSwitches) {
    // SetUp has already attached the dialog, yet this change still shows, because the stored
    // switches are read in the frame that follows.
    Settings::SetMusicEnabled(false);
    Frames(1);
    EXPECT_FALSE(pause->music->isOn);
    EXPECT_TRUE(pause->sound->isOn);
}

// A flip gives the click sound but leaves the stored switches and the mute as they were. The
// second volume is still 1 although music and sound are both flipped off by then.
TEST_F(PauseSettingsTest, FlippingTheControlsOnlyClicks) {
    Frames(1);
    const auto from = Played();
    pause->music->SetIsOn(false);
    pause->sound->SetIsOn(false);
    EXPECT_EQ(ButtonSounds(from), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_TRUE(Settings::MusicEnabled());
    EXPECT_TRUE(Settings::SoundEnabled());
    EXPECT_FALSE(Sound::instance->OutputMuted());
}

TEST_F(PauseSettingsTest, LeavingStoresTheSwitches) {
    struct Case {
        const char* how;
        void (PauseSettings::*leave)();
        int scene;  // the scene requested on leaving, -1 for none
    };
    // Continue comes first, while no scene has been requested, so PendingScene still reports -1
    // for it.
    const Case cases[] = {{"continue", &PauseSettings::ContinueClick, -1}, {"menu", &PauseSettings::MenuClick, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Settings::SetMusicEnabled(true);
        Settings::SetSoundEnabled(true);
        // The round before left the output muted. The player has to take up the restored switch,
        // or the mute check below would pass without the dialog having done anything.
        Sound::instance->UpdateSetting();
        Frames(1);
        pause->Start();  // as when the dialog opens again
        pause->music->SetIsOn(false);
        pause->sound->SetIsOn(false);
        (pause->*c.leave)();
        EXPECT_FALSE(Settings::MusicEnabled());
        EXPECT_FALSE(Settings::SoundEnabled());
        EXPECT_TRUE(Sound::instance->OutputMuted());
        EXPECT_EQ(engine->PendingScene(), c.scene);
    }
}

TEST_F(PauseSettingsTest, ACopiedDialogsControlsCallTheCopy) {
    // The original runs a frame first, so it is copied after its start and not in its freshly
    // built state.
    Frames(1);
    auto& copy = engine->Instantiate(pause->GetNode());
    auto* copied = copy.GetComponent<PauseSettings>();
    // The toggle pointers of the copy must lead to its own children. If they still led to the
    // original's, they would dangle after the Destroy below.
    ASSERT_NE(copied->music, pause->music);
    EXPECT_EQ(copied->music, copy.Find("music")->GetComponent<platform::Toggle>());
    engine->Destroy(pause->GetNode());
    Frames(1);
    // The original is gone: a flip on the copy must not reach it.
    const auto from = Played();
    copied->music->SetIsOn(false);
    // One sound means one listener on the copied toggle; a second one would point to a handler
    // brought over from the original.
    EXPECT_EQ(ButtonSounds(from).size(), 1u);
    copied->ContinueClick();
    EXPECT_FALSE(Settings::MusicEnabled());
}

}  // namespace
