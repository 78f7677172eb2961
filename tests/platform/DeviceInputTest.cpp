/*
 * Checks small platform services directly, with no engine around them: the language lookup, the
 * desktop device, the input queue, the random source and the log. Each test builds its own
 * objects, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

TEST(Device, LanguageComesFromTheLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "Chinese"}, {"zh_TW", "Chinese"}, {"en_US.UTF-8", "English"},
        {"C", "English"},           {"ja_JP", "Japanese"}, {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(platform::LanguageFromLocale(locale), language);
    }
}

TEST(Device, HeadlessLinksAreOnlyLogged) {
    platform::Log log(false);
    platform::DesktopDevice device(log, true, {1080, 1920});
    // The space and the semicolon must reach the log exactly as given.
    device.OpenURL("https://example.invalid/a b;rm -rf x");
    EXPECT_TRUE(log.Contains("open link https://example.invalid/a b;rm -rf x"));
}

// Queued key events change nothing until BeginFrame takes them in; the next BeginFrame drops the
// edges but keeps the held state.
TEST(Input, EdgesLastOneFrameAndHeldKeysStay) {
    platform::Input in;
    in.QueueKey(platform::Key::Left, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(platform::Key::Left));
    EXPECT_TRUE(in.GetKey(platform::Key::Left));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(platform::Key::Left));
    EXPECT_TRUE(in.GetKey(platform::Key::Left));
    // Down and up within one frame show both edges.
    in.QueueKey(platform::Key::Space, true);
    in.QueueKey(platform::Key::Space, false);
    // Left is still held from the first frame, so this release gives an up edge without a new down
    // edge.
    in.QueueKey(platform::Key::Left, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(platform::Key::Space));
    EXPECT_TRUE(in.GetKeyUp(platform::Key::Space));
    EXPECT_TRUE(in.GetKeyUp(platform::Key::Left));
    EXPECT_FALSE(in.GetKey(platform::Key::Left));
}

// The upper bound is left out, so Range(0, 7) gives 0 to 6. Both sources must be drawn from in
// step, once per turn, for the sequences to match.
TEST(Random, SameSeedSameSequenceWithinRange) {
    platform::Random a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        const int v = a.Range(0, 7);
        EXPECT_EQ(v, b.Range(0, 7));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

TEST(Log, DrainGivesLinesSinceTheLastCall) {
    platform::Log log(false);
    log.Write("one");
    log.Write("two");
    EXPECT_EQ(log.Drain(), (std::vector<std::string>{"one", "two"}));
    log.Write("three");
    EXPECT_EQ(log.Drain(), (std::vector<std::string>{"three"}));
    // Draining moves on the reading point but does not erase: an old line can still be found.
    EXPECT_TRUE(log.Contains("two"));
}

}  // namespace
