/*
 * Exercises the two kinds of AudioDevice: the silent one, which keeps a history of plays without
 * sounding them, and the one opened through SDL. The SDL tests choose a driver through
 * SDL_AUDIODRIVER, which has to be set before the device is opened, and expect a single log line
 * for the opening whether it succeeds or falls back to silence. The dummy driver serves for timing
 * and voice handling, while DiskCard captures the mixed stream so that it can be compared sample
 * by sample. Tests that need a real SDL device skip themselves when they are given the silent one.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "support/ScopedEnv.h"
#include "support/TestEngine.h"

namespace {

using platform::AudioDevice;
using platform::Clip;
using platform::SilentAudioDevice;
using platform::SoundClip;

// Makes a 440 Hz tone with a peak of at most 8000, well inside the range of a short. The length is
// cut to whole samples: at 44100 a second, 0.05 s gives 2205. Zero seconds gives an empty clip, as
// the loop that divides by count does not run.
Clip Beep(const std::string& name, double seconds) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    const auto count = static_cast<std::size_t>(seconds * SoundClip::kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SoundClip::kRate;
        // Half a sine wave over the whole clip: it starts at zero and ends close to it, so a
        // looped beep has no jump where it joins.
        const double fade = std::sin(3.14159265 * static_cast<double>(i) / static_cast<double>(count));
        clip->samples.push_back(static_cast<short>(8000.0 * fade * std::sin(2 * 3.14159265 * 440 * t)));
    }
    return clip;
}

// Polls until `done` holds or `limit` passes; the dummy driver plays in real time.
template <typename F>
bool WaitFor(F done, std::chrono::milliseconds limit) {
    // The steady clock keeps the limit right if the system time is changed. The condition is
    // tested before the clock, so one that already holds succeeds even with a limit of zero.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SilentAudioDevice, KeepsEveryPlayInOrder) {
    SilentAudioDevice audio;
    // Clip "a" is played twice with different volumes to show that repeats are recorded separately
    // and not merged by name.
    audio.Play(Beep("a", 0.05), 1.0f, false);
    audio.Play(Beep("b", 0.05), 0.25f, true);
    audio.Play(Beep("a", 0.05), 0.5f, false);
    ASSERT_EQ(audio.History().size(), 3u);
    EXPECT_EQ(audio.History()[0].clip, "a");
    EXPECT_EQ(audio.History()[1].clip, "b");
    EXPECT_FLOAT_EQ(audio.History()[1].volume, 0.25f);
    EXPECT_TRUE(audio.History()[1].loop);
    EXPECT_FLOAT_EQ(audio.History()[2].volume, 0.5f);
    EXPECT_FALSE(audio.History()[2].loop);
}

// A long session keeps the newest plays only; before, every sound ever made stayed in memory.
TEST(SilentAudioDevice, KeepsOnlyTheLatestPlaysOnceTheHistoryIsFull) {
    SilentAudioDevice audio;
    // Clips are named by their number, so with 5 too many, "0" to "4" must have gone and "5" is
    // the oldest left. They have no samples, which the silent device accepts and the SDL one
    // refuses.
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < AudioDevice::kHistory + extra; ++i)
        audio.Play(Beep(std::to_string(i), 0.0), 1.0f, false);
    ASSERT_EQ(audio.History().size(), AudioDevice::kHistory);
    EXPECT_EQ(audio.History().front().clip, std::to_string(extra));
    EXPECT_EQ(audio.History().back().clip, std::to_string(AudioDevice::kHistory + extra - 1));
}

TEST(SilentAudioDevice, OneShotsEndAtOnceLoopsUntilStopped) {
    SilentAudioDevice audio;
    const Clip clip = Beep("x", 0.05);
    // A one-shot still gets a voice number of its own, though it already counts as finished when
    // Play returns.
    const int shot = audio.Play(clip, 1.0f, false);
    const int loopA = audio.Play(clip, 1.0f, true);
    const int loopB = audio.Play(clip, 1.0f, true);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::set<int>{shot, loopA, loopB}).size(), 3u) << "every play gets its own voice";
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(loopA));
    audio.SetVolume(loopA, 0.0f);
    EXPECT_TRUE(audio.IsPlaying(loopA)) << "a muted loop still plays";
    audio.Stop(loopA);
    EXPECT_FALSE(audio.IsPlaying(loopA));
    EXPECT_TRUE(audio.IsPlaying(loopB));
    audio.Stop(12345);  // unknown voices are ignored
    // Stopping a voice a second time must be harmless too, and must not reach the other loop of
    // the same clip.
    audio.Stop(loopA);
    EXPECT_TRUE(audio.IsPlaying(loopB));
}

TEST(SilentAudioDevice, RefusesNoClip) {
    SilentAudioDevice audio;
    // A refused play returns -1 and leaves no trace in the history.
    EXPECT_EQ(audio.Play(nullptr, 1.0f, true), -1);
    EXPECT_TRUE(audio.History().empty());
}

// While an ad holds the game, effects are not heard and loops wait; both come back after.
TEST(SilentAudioDevice, AHoldDropsEffectsAndKeepsLoops) {
    SilentAudioDevice audio;
    const int music = audio.Play(Beep("music", 0.02), 1.0f, true);
    audio.SetHeld(true);
    EXPECT_TRUE(audio.Held());
    EXPECT_EQ(audio.Play(Beep("move", 0.02), 1.0f, false), -1);
    const int loop = audio.Play(Beep("track", 0.02), 1.0f, true);
    EXPECT_GT(loop, 0) << "a track started meanwhile waits for the end of the hold";
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.SetHeld(false);
    EXPECT_GT(audio.Play(Beep("move", 0.02), 1.0f, false), 0);
    // Four plays, three records: the effect refused during the hold is absent, while the loop
    // started then is listed in its place.
    std::vector<std::string> heard;
    for (const auto& r : audio.History()) heard.push_back(r.clip);
    EXPECT_EQ(heard, (std::vector<std::string>{"music", "track", "move"}));
}

TEST(SdlAudio, SilentWhenAskedWithOneLogLine) {
    platform::Log log(false);
    auto audio = platform::sdl::OpenSdlAudio(true, log);
    ASSERT_NE(audio, nullptr);
    // The cast is how these tests tell which kind of device they were given.
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(audio.get()), nullptr);
    EXPECT_EQ(log.Recent().size(), 1u);
}

TEST(SdlAudio, OpensTheDummyDriverOrFallsBackQuietly) {
    // The final 0 leaves a driver already chosen in the environment alone. The setting is not
    // undone, so it stays for later tests in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Log log(false);
    auto audio = platform::sdl::OpenSdlAudio(false, log);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(log.Recent().size(), 1u);
    // A loop is used because the check must hold for both outcomes: on the silent device a
    // one-shot would already be over.
    const int voice = audio->Play(Beep("hello", 0.05), 1.0f, true);
    EXPECT_TRUE(audio->IsPlaying(voice));
    audio->Stop(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST(SdlAudio, FallsBackToSilenceWhenNoDeviceOpens) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may make the pointer from getenv stale. After that the pointer
    // serves only to tell an unset variable from one that was set.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::Log log(false);
    auto audio = platform::sdl::OpenSdlAudio(false, log);
    // Put back before the first ASSERT, which would leave the test early and pass the bad driver
    // on to later ones.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(dynamic_cast<SilentAudioDevice*>(audio.get()), nullptr);
    EXPECT_EQ(log.Recent().size(), 1u);
    EXPECT_GT(audio->Play(Beep("still fine", 0.05), 1.0f, false), 0);
}

// With no sound card ALSA fails loudly on stderr; the game says it once, in its log.
TEST(SdlAudio, AlsaPrintsNothingOfItsOwn) {
    const testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    platform::Log log(false);
    ::testing::internal::CaptureStderr();
    // Only the opening runs under capture. The captured text is fetched before any check, so a
    // failing ASSERT cannot leave stderr redirected.
    auto audio = platform::sdl::OpenSdlAudio(false, log);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // Both outcomes pass, a card that opens or the fallback, as long as the log tells of it in one
    // line.
    ASSERT_EQ(log.Recent().size(), 1u);
    EXPECT_TRUE(log.Recent().front().starts_with("audio: ")) << log.Recent().front();
}

struct Format {
    int frequency;
    int channels;
};

// The device opened as the clips' own format and as one that needs every
// clip converted.
class SdlAudioOpen : public ::testing::TestWithParam<Format> {
protected:
    // A failed ASSERT or a skip in here also keeps the test body from running, so the bodies can
    // rely on a device that is open and not silent.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = platform::sdl::OpenSdlAudioAs(GetParam().frequency, GetParam().channels, log);
        ASSERT_NE(audio, nullptr);
        ASSERT_EQ(log.Recent().size(), 1u);
        if (dynamic_cast<SilentAudioDevice*>(audio.get())) GTEST_SKIP() << log.Recent().front();
    }
    // Declared before audio, so it is destroyed after the device that was opened with it.
    platform::Log log{false};
    std::unique_ptr<AudioDevice> audio;
};

// The generated names, such as 44100Hz1ch, hold only letters and digits, since gtest does not
// allow other punctuation or spaces in them.
INSTANTIATE_TEST_SUITE_P(Formats, SdlAudioOpen, ::testing::Values(Format{44100, 1}, Format{48000, 2}),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param.frequency) + "Hz" +
                                    std::to_string(testInfo.param.channels) + "ch";
                         });

TEST_P(SdlAudioOpen, OneShotLastsItsLengthThenEnds) {
    // Taken before Play, so the measured time cannot come out shorter than the sound. Some 13230
    // mono samples read as 48000 Hz stereo would last about 138 ms, well below the 220 ms asked
    // for; the gap up to 300 ms is slack for timing.
    const auto start = std::chrono::steady_clock::now();
    const int voice = audio->Play(Beep("shot", 0.3), 1.0f, false);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio->IsPlaying(voice));
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(voice); }, std::chrono::seconds(3)));
    // A clip fed unconverted to a faster or wider device would end early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(220));
    ASSERT_EQ(audio->History().size(), 1u);
    EXPECT_EQ(audio->History()[0].clip, "shot");
}

TEST_P(SdlAudioOpen, LoopRunsUntilStopped) {
    const int voice = audio->Play(Beep("loop", 0.02), 0.5f, true);
    ASSERT_GT(voice, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(audio->IsPlaying(voice)) << "a 20 ms loop outlives several of its lengths";
    // Volume zero must not be taken for a stop: the voice stays until Stop is called.
    audio->SetVolume(voice, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(voice));
    audio->Stop(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_P(SdlAudioOpen, OverlappingPlaysGetTheirOwnVoices) {
    // Loops, so that none can end by itself before all twenty have been checked.
    const Clip clip = Beep("many", 0.5);
    std::set<int> voices;
    for (int i = 0; i < 20; ++i) voices.insert(audio->Play(clip, 1.0f, true));
    // Refused plays all return -1 and would otherwise count as one voice.
    voices.erase(-1);
    EXPECT_EQ(voices.size(), 20u);
    for (int v : voices) EXPECT_TRUE(audio->IsPlaying(v));
    for (int v : voices) audio->Stop(v);
    for (int v : voices) EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_P(SdlAudioOpen, FinishedVoiceDoesNotReachTheNextSound) {
    const int old = audio->Play(Beep("old", 0.02), 1.0f, false);
    ASSERT_TRUE(WaitFor([&] { return !audio->IsPlaying(old); }, std::chrono::seconds(3)));
    // A loop, because a 20 ms one-shot could finish by itself and look as if the old number had
    // stopped it.
    const int next = audio->Play(Beep("next", 0.02), 1.0f, true);  // likely the same channel
    // The old number must mean nothing by now, even if the new sound took over its channel.
    audio->Stop(old);
    EXPECT_FALSE(audio->IsPlaying(old));
    EXPECT_TRUE(audio->IsPlaying(next));
    audio->Stop(next);
}

TEST_P(SdlAudioOpen, AHeldVoiceWaitsAndGoesOnAfterTheHold) {
    const int voice = audio->Play(Beep("shot", 0.2), 1.0f, false);
    ASSERT_GT(voice, 0);
    // Set right after the start, while most of the 200 ms is still to be played; the 400 ms sleep
    // then covers twice the clip's length.
    audio->SetHeld(true);
    EXPECT_EQ(audio->Play(Beep("other", 0.2), 1.0f, false), -1) << "nothing new is heard";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio->IsPlaying(voice)) << "paused, not finished, past its length";
    audio->SetHeld(false);
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(voice); }, std::chrono::seconds(3)));
}

TEST_P(SdlAudioOpen, EmptyOrMissingClipsAreRefused) {
    EXPECT_EQ(audio->Play(nullptr, 1.0f, false), -1);
    // A new SoundClip has no samples, so there is nothing to play or loop.
    EXPECT_EQ(audio->Play(std::make_shared<SoundClip>(), 1.0f, false), -1);
}

// SDL's disk driver for as long as it lives: what reaches the card is written
// to a file, the mixed stream sample for sample, paced at 1 ms a block.
class DiskCard {
public:
    DiskCard()
        : file_((dir_.Path() / "out.raw").string()),
          driver_("SDL_AUDIODRIVER", "disk"),
          out_("SDL_DISKAUDIOFILE", file_.c_str()),
          pace_("SDL_DISKAUDIODELAY", "1") {}
    // Until the driver has created the file its size cannot be read; that counts as 0, so callers
    // can poll from the start. A last odd byte is dropped by the division.
    std::size_t Samples() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file_, error);
        return error ? 0 : static_cast<std::size_t>(bytes) / sizeof(short);
    }
    // Call it once the device is closed, so that the file is complete. The bytes are copied into
    // shorts as they are, in the machine's own byte order.
    std::vector<short> Heard() const {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<short> heard(bytes.size() / sizeof(short));
        std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(short));
        return heard;
    }

private:
    // The order matters: the file's path is built from the directory, and out_ from the path.
    // Destruction runs backwards, so the variables go before the directory.
    testsupport::TempDir dir_;
    std::string file_;
    testsupport::ScopedEnv driver_, out_, pace_;
};

// What reaches the card: SDL's disk driver writes the mixed stream to a file.
// Two clips played together arrive summed, each at its volume, sample for
// sample as the clips hold them (no clip is resampled on the way).
TEST(SdlAudio, TheCardHearsEachClipAtItsVolumeSummed) {
    // Has to exist before the device is opened, as the driver takes its settings from the
    // environment.
    const DiskCard card;
    auto a = std::make_shared<SoundClip>();
    auto b = std::make_shared<SoundClip>();
    a->name = "a";
    b->name = "b";
    for (int i = 0; i < 2000; ++i) {
        // A ramp from 0 to 15992 against a clip that jumps between 30000 and -1000: a shift of one
        // sample shows, and many sums overflow a short.
        a->samples.push_back(static_cast<short>(i * 8));
        b->samples.push_back(static_cast<short>(i % 2 == 0 ? 30000 : -1000));
    }
    {
        // The inner scope closes the device before the file is read.
        platform::Log log(false);
        auto audio = platform::sdl::OpenSdlAudio(false, log);
        if (dynamic_cast<SilentAudioDevice*>(audio.get())) GTEST_SKIP() << log.Recent().front();
        audio->SetHeld(true);  // both loops start paused, so they begin on the same sample
        const int va = audio->Play(a, 0.5f, true);
        const int vb = audio->Play(b, 1.0f, true);
        ASSERT_GT(va, 0);
        ASSERT_GT(vb, 0);
        audio->SetHeld(false);
        // Three lengths are awaited though two are compared, which leaves room for silence before
        // the start.
        ASSERT_TRUE(WaitFor([&] { return card.Samples() >= 3 * 2000; },
                            std::chrono::seconds(5)));
    }
    const std::vector<short> heard = card.Heard();
    // The loops start where the first sample sounds; b's first is loud.
    const auto start = std::find_if(heard.begin(), heard.end(), [](short s) { return s != 0; }) - heard.begin();
    // Keeps the loop below inside the recording. It also fails when nothing sounded, since start
    // is then the full size.
    ASSERT_LT(static_cast<std::size_t>(start) + 2 * 2000, heard.size());
    for (std::size_t i = 0; i < 2 * 2000; ++i) {
        const std::size_t k = i % 2000;
        // At k = 1000 the sum is 4000 + 30000 = 34000 and must be cut to 32767; at k = 1 it is 4 -
        // 1000 = -996. From i = 2000 on, k starts again at 0, so the loops must repeat without a
        // gap.
        const long expected = std::clamp(std::lround(a->samples[k] * 0.5 + b->samples[k]), -32768L, 32767L);
        ASSERT_EQ(heard[static_cast<std::size_t>(start) + i], expected) << "sample " << i;
    }
}

// A clip still being made: the card hears what is ready, then silence while
// the voice waits (never a sample not made yet), then the rest once it is made.
TEST(SdlAudio, AVoiceWaitsAtWhatIsNotMadeYet) {
    const DiskCard card;
    constexpr std::size_t kMade = 1500, kAll = 4000, kWait = 6000;
    auto clip = std::make_shared<SoundClip>();
    clip->name = "growing";
    // The samples get their full size at once and are not resized later, as the device may be
    // reading them while the rest is filled in.
    clip->samples.assign(kAll, 32000);  // not made yet: loud, so it would show if read
    // Values run from 1000 to 1499 here and from -2000 down to -2499 in the rest. None is 0, so a
    // zero in the recording can only be silence.
    for (std::size_t i = 0; i < kMade; ++i) clip->samples[i] = static_cast<short>(1000 + i % 500);
    clip->SetReady(kMade);
    {
        platform::Log log(false);
        auto audio = platform::sdl::OpenSdlAudio(false, log);
        if (dynamic_cast<SilentAudioDevice*>(audio.get())) GTEST_SKIP() << log.Recent().front();
        EXPECT_TRUE(audio->PlaysGrowingClips());
        const int voice = audio->Play(clip, 1.0f, false);
        ASSERT_GT(voice, 0);
        // At most 1500 of these 7500 samples can be sound, so the voice has been waiting for at
        // least 6000.
        ASSERT_TRUE(WaitFor([&] { return card.Samples() >= kMade + kWait; },
                            std::chrono::seconds(5)));
        EXPECT_TRUE(audio->IsPlaying(voice)) << "waiting, not ended";
        // Written before SetReady moves the limit: the other way round, the device could play the
        // placeholder 32000.
        for (std::size_t i = kMade; i < kAll; ++i) clip->samples[i] = static_cast<short>(-2000 - static_cast<int>(i % 500));
        clip->SetReady(kAll);
        ASSERT_TRUE(WaitFor([&] { return !audio->IsPlaying(voice); }, std::chrono::seconds(5)));
    }
    const std::vector<short> heard = card.Heard();
    std::vector<short> sounded;
    std::vector<std::size_t> at;  // where each sounded sample was heard
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] == 0) continue;
        sounded.push_back(heard[i]);
        at.push_back(i);
    }
    // The clip no longer holds any 32000, so one that was heard would show up here. Equal lengths
    // also make at[kMade] a valid index below.
    ASSERT_EQ(sounded, clip->samples) << "every sample once, in order, none before it was made";
    // The rest was made only once the card had this much: heard no sooner.
    EXPECT_GE(at[kMade], kMade + kWait) << "the voice waited in silence";
}

// Opened later: nothing is probed until the first play or OpenNow, and a hold
// set before carries over to the device opened.
TEST(SdlAudio, OpenedLaterProbesNothingUntilNeeded) {
    struct Case {
        const char* driver;
        bool openNow;  // else the first play opens it
    };
    // With the unknown driver the silent device takes over, and the same expectations must hold
    // for it.
    for (const Case& c : {Case{"dummy", false}, Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.openNow ? ", OpenNow" : ", first play"));
        const testsupport::ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        platform::Log log(false);
        auto audio = platform::sdl::OpenSdlAudioLater(log);
        EXPECT_TRUE(log.Recent().empty());
        audio->SetHeld(true);
        EXPECT_EQ(audio->Play(Beep("dropped", 0.05), 1.0f, false), -1);
        EXPECT_TRUE(log.Recent().empty()) << "an effect dropped by the hold opens nothing";
        // Opens during the hold, so the loop that follows must find the device open and add no
        // second log line.
        if (c.openNow) audio->OpenNow();
        // Unlike the effect, a loop gets a voice during the hold, so this play has to open the
        // device if OpenNow has not.
        const int loop = audio->Play(Beep("held", 0.05), 1.0f, true);
        ASSERT_EQ(log.Recent().size(), 1u);
        EXPECT_TRUE(log.Recent().front().starts_with("audio: ")) << log.Recent().front();
        ASSERT_GT(loop, 0);
        EXPECT_TRUE(audio->IsPlaying(loop));
        audio->SetHeld(false);
        const int shot = audio->Play(Beep("shot", 0.05), 1.0f, false);
        EXPECT_GT(shot, 0);
        audio->Stop(loop);
        EXPECT_FALSE(audio->IsPlaying(loop));
        // "dropped" must be missing: it was refused before there was a device to record it.
        std::vector<std::string> heard;
        for (const auto& r : audio->History()) heard.push_back(r.clip);
        EXPECT_EQ(heard, (std::vector<std::string>{"held", "shot"}));
    }
}

}  // namespace
