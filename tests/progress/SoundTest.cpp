#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgressFixture.h"
#include "platform/Node.h"
#include "progress/Settings.h"
#include "progress/Sound.h"
#include "progress/Synth.h"

namespace {

class SoundPlayer : public progresstest::ProgressTest {
protected:
    Sound& MakeSound(const char* name = "Sound") {
        auto node = std::make_unique<platform::Node>(name);
        auto& sound = node->AddComponent<Sound>();
        engine->SceneRoot().AddChild(std::move(node));
        return sound;
    }
    const platform::AudioRecord& Last() const { return engine->audio().History().back(); }
};

TEST_F(SoundPlayer, EveryEffectPlaysItsOwnClipOnce) {
    Sound& sound = MakeSound();
    EXPECT_EQ(Sound::instance, &sound);
    for (int i = 0; i < Sound::NUM_OTHERS; ++i) {
        SCOPED_TRACE(progress::EffectName(i));
        const auto before = engine->audio().History().size();
        sound.Play(static_cast<Sound::Others>(i));
        ASSERT_EQ(engine->audio().History().size(), before + 1);
        EXPECT_EQ(Last().clip, progress::EffectName(i));
        EXPECT_FALSE(Last().loop);
        EXPECT_FLOAT_EQ(Last().volume, 1.0f);
    }
}

TEST_F(SoundPlayer, TheButtonSoundKeepsTheOutputsVolume) {
    Sound& sound = MakeSound();
    sound.Play(Sound::Others::Star2, 0.4f);
    EXPECT_FLOAT_EQ(Last().volume, 0.4f);
    sound.PlayButton(Sound::Button::Default);
    EXPECT_EQ(Last().clip, "Button");
    EXPECT_FLOAT_EQ(Last().volume, 0.4f);
}

TEST_F(SoundPlayer, SwitchingSoundOffMutesAtOnceAndIsStored) {
    Sound& sound = MakeSound();
    sound.SetEnabled(false);
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_TRUE(sound.IsMuted());
    EXPECT_TRUE(sound.OutputMuted());
    // Still played, into a muted output.
    const auto before = engine->audio().History().size();
    sound.Play(Sound::Others::ClearRow);
    ASSERT_EQ(engine->audio().History().size(), before + 1);
    EXPECT_FLOAT_EQ(Last().volume, 0.0f);

    sound.SetEnabled(true);
    sound.Play(Sound::Others::ClearRow);
    EXPECT_FLOAT_EQ(Last().volume, 1.0f);
}

TEST_F(SoundPlayer, AStoredSwitchIsAppliedWhenThePlayerWakes) {
    Settings::SetSoundEnabled(false);
    Sound& sound = MakeSound();
    EXPECT_TRUE(sound.OutputMuted());
    sound.Play(Sound::Others::Move);
    EXPECT_FLOAT_EQ(Last().volume, 0.0f);
}

TEST_F(SoundPlayer, TheInstanceIsTheLastCreatedAndClearsWithIt) {
    Sound& first = MakeSound("first");
    Sound& second = MakeSound("second");
    EXPECT_EQ(Sound::instance, &second);
    engine->Destroy(first.GetNode());
    Frames(1);
    EXPECT_EQ(Sound::instance, &second);
    engine->Destroy(second.GetNode());
    Frames(1);
    EXPECT_EQ(Sound::instance, nullptr);
}

}  // namespace
