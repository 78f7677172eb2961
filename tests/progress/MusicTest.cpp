#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ProgressFixture.h"
#include "SoundFileFixture.h"
#include "platform/Node.h"
#include "progress/Music.h"
#include "progress/Settings.h"
#include "progress/Synth.h"
#include "support/TestEngine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MusicPlayer : public progresstest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        auto node = std::make_unique<platform::Node>("Music");
        music = &node->AddComponent<Music>();
        engine->SceneRoot().AddChild(std::move(node));
        Frames(1);
    }
    int Loops() const {
        int n = 0;
        for (const auto& r : engine->audio().History()) n += r.loop ? 1 : 0;
        return n;
    }
    // Steps frames until the output plays (at most `limit` seconds of real
    // time); the game time that passed.
    double GameTimeUntilPlaying(double limit = 3.0) {
        const double start = engine->time().time;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !music->IsPlaying(); ++i) Frames(1, kFrame);
        return engine->time().time - start;
    }

    Music* music = nullptr;
};

TEST_F(MusicPlayer, ATrackChangeFadesForHalfASecondOfGameTime) {
    std::vector<float> volumes;
    music->Play(Music::Type::MainMusic);
    const double start = engine->time().time;
    while (!music->IsPlaying() && engine->time().time - start < 2.0) {
        if (volumes.empty() || volumes.back() != music->Volume()) volumes.push_back(music->Volume());
        Frames(1, kFrame);
    }
    ASSERT_TRUE(music->IsPlaying());
    const double elapsed = engine->time().time - start;
    EXPECT_GE(elapsed, 0.5 - 1e-6);
    EXPECT_LT(elapsed, 0.5 + kFrame + 1e-6);
    ASSERT_EQ(volumes.size(), 5u) << "five steps of 0.2 from full volume";
    for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], 0.8f - 0.2f * static_cast<float>(i), 1e-4f);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    EXPECT_EQ(music->currentType, Music::Type::MainMusic);
    EXPECT_EQ(engine->audio().History().back().clip, "MainMusic");
    EXPECT_TRUE(engine->audio().History().back().loop);
}

TEST_F(MusicPlayer, TheFadeCountsScaledTime) {
    struct Case {
        float timeScale;
        double realSeconds;
    };
    for (const Case c : {Case{0.5f, 1.0}, Case{2.0f, 0.25}}) {
        SCOPED_TRACE(c.timeScale);
        music->Stop();
        engine->time().timeScale = c.timeScale;
        const double realStart = engine->time().unscaledTime;
        music->Play(Music::Type::MainMusic);
        const double game = GameTimeUntilPlaying();
        EXPECT_NEAR(game, 0.5, c.timeScale * kFrame + 1e-6);
        EXPECT_NEAR(engine->time().unscaledTime - realStart, c.realSeconds, kFrame + 1e-6);
    }
}

TEST_F(MusicPlayer, AFrozenClockHoldsTheFade) {
    engine->time().timeScale = 0.0f;
    music->Play(Music::Type::MainMusic);
    Frames(120, kFrame);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->Changing());
    engine->time().timeScale = 1.0f;
    EXPECT_NEAR(GameTimeUntilPlaying(), 0.5, kFrame + 1e-6);
}

TEST_F(MusicPlayer, RequestingThePlayingTrackDoesNothing) {
    music->Play(Music::Type::MainMusic);
    GameTimeUntilPlaying();
    const int loops = Loops();
    music->Play(Music::Type::MainMusic);
    music->Play();
    EXPECT_FALSE(music->Changing());
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f);
    Frames(60, kFrame);
    EXPECT_EQ(Loops(), loops);
}

TEST_F(MusicPlayer, NoneIsIgnored) {
    music->Play(Music::Type::None);
    EXPECT_FALSE(music->Changing());
    Frames(60, kFrame);
    EXPECT_EQ(Loops(), 0);
}

TEST_F(MusicPlayer, SwitchingOffStopsAndOnRestartsAfterTheFade) {
    music->Play(Music::Type::MainMusic);
    GameTimeUntilPlaying();
    const int loops = Loops();

    music->SetEnabled(false, true);
    EXPECT_FALSE(Settings::MusicEnabled());
    EXPECT_FALSE(music->IsPlaying());

    music->SetEnabled(true, true);
    EXPECT_TRUE(Settings::MusicEnabled());
    EXPECT_TRUE(music->Changing());
    // The output is stopped, yet the whole fade runs before the track starts again.
    EXPECT_NEAR(GameTimeUntilPlaying(), 0.5, kFrame + 1e-6);
    EXPECT_EQ(Loops(), loops + 1) << "started again from its beginning";
}

TEST_F(MusicPlayer, StoringWithoutUpdatingLeavesTheOutputAlone) {
    music->Play(Music::Type::MainMusic);
    GameTimeUntilPlaying();
    music->SetEnabled(false, false);
    EXPECT_FALSE(Settings::MusicEnabled());
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MusicPlayer, WithMusicOffTheTrackIsSelectedButSilent) {
    Settings::SetMusicEnabled(false);
    music->Play(Music::Type::MainMusic);
    Frames(60, kFrame);
    EXPECT_FALSE(music->Changing());
    EXPECT_EQ(music->currentType, Music::Type::MainMusic);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Loops(), 0);
}

platform::BootOptions QuietOptions(const testsupport::TempDir& dir) {
    platform::BootOptions options;
    options.seed = 1;
    options.prefsDir = dir.Path() / "prefs";
    options.resourcesDir = testsupport::RepoResources();
    options.echoLog = false;
    return options;
}

Music& AddBackgroundMusic(platform::Engine& engine) {
    auto node = std::make_unique<platform::Node>("Music");
    Music& music = node->AddComponent<Music>();
    music.synthesizeInBackground = true;
    engine.SceneRoot().AddChild(std::move(node));
    return music;
}

// A device that takes each clip whole, as the browser's does.
class WholeClipsOnly final : public platform::AudioDevice {
public:
    int Play(const platform::Clip& clip, float volume, bool loop) override {
        if (clip && !clip->Complete()) ++playedUnmade;
        if (clip) Remember({clip->name, volume, loop});
        return silent_.Play(clip, volume, loop);
    }
    void Stop(int voice) override { silent_.Stop(voice); }
    void SetVolume(int voice, float volume) override { silent_.SetVolume(voice, volume); }
    bool IsPlaying(int voice) const override { return silent_.IsPlaying(voice); }
    bool PlaysGrowingClips() const override { return false; }
    int playedUnmade = 0;

private:
    platform::SilentAudioDevice silent_;
};

// Made in the background, the track plays from the end of its fade where the
// device reads a clip as it grows, and once it is made where the device needs
// it whole; either way it comes out the track made in one go.
TEST(MusicPlayerInBackground, PlaysAsSoonAsTheDeviceAllows) {
    for (const bool growing : {true, false}) {
        SCOPED_TRACE(growing ? "a device that reads growing clips" : "a device that needs them whole");
        testsupport::TempDir dir;
        const platform::BootOptions options = QuietOptions(dir);
        auto device = growing ? std::unique_ptr<platform::AudioDevice>(std::make_unique<platform::SilentAudioDevice>())
                              : std::make_unique<WholeClipsOnly>();
        auto* whole = dynamic_cast<WholeClipsOnly*>(device.get());
        platform::Engine engine(platform::MakeServices(options, std::move(device)));
        Music& music = AddBackgroundMusic(engine);
        engine.Step(kFrame);
        const platform::Clip clip = music.musicClips[static_cast<std::size_t>(Music::Type::MainMusic)];
        ASSERT_NE(clip, nullptr) << "the clip is there at once, to be filled";

        music.Play(Music::Type::MainMusic);
        const double start = engine.time().time;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!music.IsPlaying() && std::chrono::steady_clock::now() < limit) engine.Step(kFrame);
        ASSERT_TRUE(music.IsPlaying());
        if (growing) {
            EXPECT_NEAR(engine.time().time - start, 0.5, 2 * kFrame) << "straight after the fade";
        } else {
            EXPECT_TRUE(clip->Complete());
            EXPECT_EQ(whole->playedUnmade, 0);
        }
        music.AwaitClips();
        ASSERT_TRUE(clip->Complete());
        EXPECT_TRUE(clip->samples == progress::MakeMusicClip()->samples);
    }
}

// Where threads would run inline (the browser), the track is made a block per
// frame after the first: no frame holds the whole synthesis.
TEST(MusicPlayerInBackground, WithoutWorkerThreadsABlockIsMadeEachFrame) {
    testsupport::TempDir dir;
    const platform::BootOptions options = QuietOptions(dir);
    platform::Engine engine(platform::MakeServices(options, std::make_unique<WholeClipsOnly>()));
    engine.SetWorkerThreads(false);
    Music& music = AddBackgroundMusic(engine);
    engine.Step(kFrame);
    const platform::Clip clip = music.musicClips[static_cast<std::size_t>(Music::Type::MainMusic)];
    ASSERT_NE(clip, nullptr);
    const std::size_t first = clip->Ready();
    EXPECT_LE(first, progress::MusicMaker::kBlock);

    music.Play(Music::Type::MainMusic);
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        engine.Step(kFrame);
        EXPECT_EQ(clip->Ready(), first + frame * progress::MusicMaker::kBlock) << "frame " << frame;
    }
    const std::size_t blocks = (clip->samples.size() + progress::MusicMaker::kBlock - 1) / progress::MusicMaker::kBlock;
    for (std::size_t i = 0; i < blocks && !music.IsPlaying(); ++i) engine.Step(kFrame);
    ASSERT_TRUE(music.IsPlaying()) << "it plays once the last block is made";
    ASSERT_TRUE(clip->Complete());
    EXPECT_TRUE(clip->samples == progress::MakeMusicClip()->samples);
}

// Read from the build's file once the first frame is shown, the track is whole
// before its fade ends, so it starts straight after the fade on either device.
TEST(MusicPlayerFromFiles, StartsAtTheEndOfItsFadeOnEitherDevice) {
    for (const bool growing : {true, false}) {
        SCOPED_TRACE(growing ? "a device that reads growing clips" : "a device that needs them whole");
        testsupport::TempDir dir;
        platform::BootOptions options = QuietOptions(dir);
        options.resourcesDir = dir.Path() / "resources";
        progresstest::WriteStandIns(options.resourcesDir);
        auto device = growing ? std::unique_ptr<platform::AudioDevice>(std::make_unique<platform::SilentAudioDevice>())
                              : std::make_unique<WholeClipsOnly>();
        auto* whole = dynamic_cast<WholeClipsOnly*>(device.get());
        platform::Engine engine(platform::MakeServices(options, std::move(device)));
        auto node = std::make_unique<platform::Node>("Music");
        Music& music = node->AddComponent<Music>();
        music.fromFiles = true;
        music.synthesizeInBackground = true;
        engine.SceneRoot().AddChild(std::move(node));
        const auto main = static_cast<std::size_t>(Music::Type::MainMusic);

        const double start = engine.time().time;
        music.Play(Music::Type::MainMusic);  // asked for as the player wakes, as a screen does
        EXPECT_EQ(music.musicClips[main], nullptr) << "nothing read before the first frame";
        while (!music.IsPlaying() && engine.time().time - start < 2.0) engine.Step(kFrame);
        ASSERT_TRUE(music.IsPlaying());
        EXPECT_NEAR(engine.time().time - start, 0.5, 2 * kFrame) << "straight after the fade";
        ASSERT_NE(music.musicClips[main], nullptr);
        EXPECT_EQ(music.musicClips[main]->samples, progresstest::StandIn(progress::kMusicName)->samples);
        if (whole) {
            EXPECT_EQ(whole->playedUnmade, 0);
        }
    }
}

}  // namespace
