#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "platform/Node.h"
#include "progress/Music.h"
#include "progress/Sound.h"
#include "support/EngineFixture.h"
#include "ui/Toast.h"

namespace {

class PersistentObjects : public testsupport::EngineTest {
protected:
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
    Frames(2);
    ASSERT_EQ(Holders(), 1);
    Sound* sound = Sound::instance;
    Music* music = Music::instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(Toast::instance, nullptr);
    // The track is made on a worker thread; the first frames did not wait for it.
    EXPECT_TRUE(music->synthesizeInBackground);
    music->AwaitClips();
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
