#include <gtest/gtest.h>

#include <filesystem>

#include "app/SceneRegistry.h"
#include "platform/Node.h"
#include "progress/Music.h"
#include "progress/Sound.h"
#include "support/EngineFixture.h"
#include "ui/Toast.h"

namespace {

class PersistentObjects : public testsupport::EngineTest {
protected:
    std::filesystem::path Resources() const override { return testsupport::BuiltResources(); }
    int Holders() const {
        int n = 0;
        for (const auto& child : engine->PersistentRoot().Children())
            if (child->Name() == "DonotDestroyOnLoad") ++n;
        return n;
    }
};

TEST_F(PersistentObjects, TheFirstScreenMakesOneHolderThatEveryScreenKeeps) {
    RegisterGameScenes(*engine);
    engine->LoadScene(0);
    Frames(1);  // the first frame: the screen is built, and painted before the next step
    ASSERT_EQ(Holders(), 1);
    Sound* sound = Sound::instance;
    Music* music = Music::instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(Toast::instance, nullptr);
    // The sounds are read from the files the build made once the first frame
    // is shown: nothing of them is read before it, and nothing is made in code.
    EXPECT_TRUE(music->fromFiles && music->synthesizeInBackground);
    EXPECT_TRUE(sound->fromFiles && sound->synthesizeInBackground);
    const auto main = static_cast<std::size_t>(Music::Type::MainMusic);
    EXPECT_EQ(music->musicClips[main], nullptr);
    EXPECT_EQ(sound->otherClips[0], nullptr);
    Frames(1);
    const platform::Clip track = music->musicClips[main];
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->Complete());
    EXPECT_NE(sound->otherClips[0], nullptr);
    EXPECT_FALSE(engine->log().Contains("made in code"));
    Seconds(1.0);  // past the track change
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->currentType, Music::Type::MainMusic);

    // Level selection, play, and home again: still the same players, the track going on.
    for (int scene : {1, 2, 0}) {
        SCOPED_TRACE(scene);
        engine->LoadScene(scene);
        Frames(3);
        EXPECT_EQ(Holders(), 1);
        EXPECT_EQ(Sound::instance, sound);
        EXPECT_EQ(Music::instance, music);
        EXPECT_TRUE(music->IsPlaying());
    }
    EXPECT_EQ(engine->protectedPrefs().GetInt("numof_enter_scene_Home"), 2);
}

}  // namespace
