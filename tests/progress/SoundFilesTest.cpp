#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SoundFileFixture.h"
#include "platform/Node.h"
#include "progress/Music.h"
#include "progress/Sound.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
constexpr auto kRotate = static_cast<std::size_t>(Sound::Others::Rotate);
constexpr auto kMain = static_cast<std::size_t>(Music::Type::MainMusic);

int LinesStartingWith(const platform::Log& log, const std::string& start) {
    return static_cast<int>(std::count_if(log.Recent().begin(), log.Recent().end(),
                                          [&](const std::string& line) { return line.starts_with(start); }));
}

// The game's players read what the build made; a file that is missing or damaged
// is made in code as before, said in one log line, and the rest are still read.
TEST(SoundFiles, AnUnusableFileIsMadeInCodeAndTheRestAreRead) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;  // null: the file is not there
        bool usable;
    };
    const std::vector<Case> cases = {
        {"good", [](std::string&) {}, true},
        {"missing", nullptr, false},
        {"truncated", [](std::string& b) { b.resize(b.size() - 3); }, false},
        {"a wrong header", [](std::string& b) { b.replace(0, 4, "RIFX"); }, false},
        {"another rate", [](std::string& b) { b.replace(24, 4, std::string("\x22\x56\0\0", 4)); }, false},  // 22050
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const fs::path resources = dir.Path() / "resources";
        progresstest::WriteStandIns(resources);
        for (const char* name : {"Rotate", progress::kMusicName}) {
            const fs::path path = progress::SoundFilePath(resources, name);
            fs::remove(path);
            if (!c.damage) continue;
            std::string bytes = platform::EncodeWav(*progresstest::StandIn(name));
            c.damage(bytes);
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        auto engine = testsupport::MakeTestEngine(dir.Path() / "prefs", resources);
        auto node = std::make_unique<platform::Node>("Players");
        Sound& sound = node->AddComponent<Sound>();
        sound.fromFiles = true;
        Music& music = node->AddComponent<Music>();
        music.fromFiles = true;
        engine->SceneRoot().AddChild(std::move(node));

        for (std::size_t i = 0; i < sound.otherClips.size(); ++i) {
            SCOPED_TRACE(progress::EffectName(static_cast<int>(i)));
            ASSERT_NE(sound.otherClips[i], nullptr);
            const bool made = i == kRotate && !c.usable;
            EXPECT_EQ(sound.otherClips[i]->samples,
                      made ? progress::MakeEffectClip(static_cast<int>(i))->samples
                           : progresstest::StandIn(progress::EffectName(static_cast<int>(i)))->samples);
        }
        ASSERT_NE(sound.buttonClips[0], nullptr);
        EXPECT_EQ(sound.buttonClips[0]->samples, progresstest::StandIn(progress::kButtonName)->samples);
        const platform::Clip track = music.musicClips[kMain];
        ASSERT_NE(track, nullptr);
        ASSERT_TRUE(track->Complete());
        if (c.usable) {
            EXPECT_EQ(track->samples, progresstest::StandIn(progress::kMusicName)->samples);
        } else {
            EXPECT_TRUE(track->samples == progress::MakeMusicClip()->samples) << "the track made in code";
        }
        EXPECT_EQ(sound.otherClips[kRotate]->name, "Rotate");
        EXPECT_EQ(track->name, progress::kMusicName);

        const platform::Log& log = engine->log();
        EXPECT_EQ(LinesStartingWith(log, "sound: "), c.usable ? 0 : 1);
        EXPECT_EQ(LinesStartingWith(log, "music: "), c.usable ? 0 : 1);
        if (!c.usable) {
            EXPECT_TRUE(log.Contains("Rotate.wav"));
            EXPECT_TRUE(log.Contains("MainMusic.wav"));
        }

        // Either way the sounds play.
        sound.Play(Sound::Others::Rotate);
        EXPECT_EQ(engine->audio().History().back().clip, "Rotate");
        music.Play(Music::Type::MainMusic);
        for (int i = 0; i < 40 && !music.IsPlaying(); ++i) engine->Step(1.0 / 60.0);
        EXPECT_TRUE(music.IsPlaying());
    }
}

// The files beside the built game are the synthesiser's clips sample for sample,
// one for each clip and nothing else, so they cannot drift from the code.
TEST(SoundFiles, TheBuildsFilesAreTheSynthesisersClips) {
    ASSERT_FALSE(testsupport::GameBinary().empty());
    const fs::path folder = testsupport::BuiltResources() / progress::kSoundFolder;
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(folder)) present.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const std::string& name : progresstest::SoundNames()) expected.insert(name + ".wav");
    EXPECT_EQ(present, expected);

    std::vector<platform::Clip> made;
    for (int i = 0; i < progress::kEffectCount; ++i) made.push_back(progress::MakeEffectClip(i));
    made.push_back(progress::MakeButtonClip());
    made.push_back(progress::MakeMusicClip());
    for (const platform::Clip& clip : made) {
        SCOPED_TRACE(clip->name);
        const platform::ClipRead got = progress::ReadSoundFile(testsupport::BuiltResources(), clip->name);
        ASSERT_NE(got.clip, nullptr) << got.problem;
        ASSERT_EQ(got.clip->samples.size(), clip->samples.size());
        const auto differ = std::mismatch(clip->samples.begin(), clip->samples.end(), got.clip->samples.begin());
        EXPECT_EQ(differ.first, clip->samples.end()) << "first differs at sample " << (differ.first - clip->samples.begin());
    }
}

}  // namespace
