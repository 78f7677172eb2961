// The replay file: what the recorder writes reads back the same, and a bad
// file is refused with the line and the reason, never half-read.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/replay/Replay.h"

namespace {

using namespace platform::replay;

const std::string kHeader =
    R"({"replay":"brickfall","version":2,"seed":7,"dt":0.016666666666666666,"wall":1767225600.0,)"
    R"("mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[]})";

TEST(ReplayReader, WhatTheRecorderWritesReadsBackTheSame) {
    Header h;
    h.seed = 18446744073709551615ull;
    h.dt = 0.1;
    h.wall = 1798102262.6617637;
    h.window = true;
    h.channel = "OPPO";
    h.recordBridge = true;
    h.sdkSim = true;
    h.sdkSimSlots = {"1201=fail", "2201=silent"};
    h.screen = {405.0f, 720.0f};
    h.insets = {88.0f, 0.0f, 34.0f, 12.0f};
    h.prefs = {
        {"game_mode", 1, true}, {"volume", 0.25f, false}, {"music", false, true}, {"ri", std::string("a\"b"), false}};
    const std::vector<Event> events = {
        {1, FrameClock{0.0334, 1798102262.7}},
        {1, KeyInput{platform::Key::Space, true}},
        {2, PointerInput{{290.5f, 413.25f}, false}},
        {2, PointerInput{{100.0f, 50.0f}, true, 3}},
        {3, Pause{true}},
        {3, SetPref{{"current_world", 2, true}}},
        {4, LoadScene{2}},
        {4, Message{"SDKManager", "onAdClose", R"({"type":"30"})"}},
        {5, ScreenChange{{1920.0f, 1080.0f}}},
        {5, InsetsChange{{0.0f, 96.0f, 40.0f, 96.0f}}},
    };
    std::string text = HeaderLine(h) + "\n";
    for (const Event& e : events) text += EventLine(e) + "\n";
    text += EndLine(9, "0123456789abcdef") + "\n";

    const auto read = ReadReplay(text);
    ASSERT_TRUE(std::holds_alternative<Replay>(read)) << std::get<ReadError>(read).message;
    const Replay& r = std::get<Replay>(read);
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.dt, h.dt);
    EXPECT_EQ(r.header.wall, h.wall);
    EXPECT_TRUE(r.header.window);
    EXPECT_EQ(r.header.channel, "OPPO");
    EXPECT_TRUE(r.header.recordBridge);
    EXPECT_TRUE(r.header.sdkSim);
    EXPECT_EQ(r.header.sdkSimSlots, h.sdkSimSlots);
    EXPECT_EQ(r.header.screen, h.screen);
    EXPECT_EQ(r.header.insets, h.insets);
    ASSERT_EQ(r.header.prefs.size(), h.prefs.size());
    for (std::size_t i = 0; i < h.prefs.size(); ++i) {
        EXPECT_EQ(r.header.prefs[i].key, h.prefs[i].key);
        EXPECT_EQ(r.header.prefs[i].value, h.prefs[i].value);
        EXPECT_EQ(r.header.prefs[i].enciphered, h.prefs[i].enciphered);
    }
    ASSERT_EQ(r.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(EventLine(r.events[i]), EventLine(events[i]));
    EXPECT_EQ(r.endFrame, 9);
    EXPECT_EQ(r.digest, "0123456789abcdef");
    EXPECT_EQ(r.LastFrame(), 9);
}

TEST(ReplayReader, ARunThatDiedEndsAtItsCrashLine) {
    const auto read = ReadReplay(kHeader + "\n" + R"({"t":"key","f":3,"key":"Up","down":true})" + "\n" +
                                 CrashLine(40, "missing wiring: MainController needs brickTemplate") + "\n");
    ASSERT_TRUE(std::holds_alternative<Replay>(read));
    const Replay& r = std::get<Replay>(read);
    EXPECT_FALSE(r.endFrame);
    EXPECT_EQ(r.crashFrame, 40);
    EXPECT_EQ(r.crashReason, "missing wiring: MainController needs brickTemplate");
    EXPECT_EQ(r.LastFrame(), 40);
}

TEST(ReplayReader, ChangesMadeAfterTheLastFrameBelongToTheRun) {
    const std::string pref = R"({"t":"pref","f":6,"pref":{"key":"ri","type":"string","value":"x","protected":false}})";
    const auto read = ReadReplay(kHeader + "\n" + pref + "\n" + EndLine(5, "0123456789abcdef"));
    ASSERT_TRUE(std::holds_alternative<Replay>(read));
    EXPECT_EQ(std::get<Replay>(read).LastFrame(), 5);
    const auto cut = ReadReplay(kHeader + "\n" + pref);
    ASSERT_TRUE(std::holds_alternative<Replay>(cut));
    EXPECT_EQ(std::get<Replay>(cut).LastFrame(), 5);
}

TEST(ReplayReader, ARecordingCutShortPlaysToItsLastEvent) {
    const auto read = ReadReplay(kHeader + "\r\n\n" + R"({"t":"key","f":12,"key":"Up","down":true})");
    ASSERT_TRUE(std::holds_alternative<Replay>(read));
    EXPECT_EQ(std::get<Replay>(read).LastFrame(), 12);
}

TEST(ReplayReader, BadFilesAreRefusedWithTheLineAndTheReason) {
    const std::string key = R"({"t":"key","f":3,"key":"Up","down":true})";
    struct Case {
        std::string text;
        int line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"", 0, "no header"},
        {"\n\n", 0, "no header"},
        {"{\"replay\":\"brickfall\"", 1, "not JSON"},
        {"[1,2]", 1, "JSON object"},
        {R"({"replay":"other","version":1})", 1, "not a Brickfall replay"},
        {R"({"replay":"brickfall","version":1,"seed":1})", 1, "replay version 1 is not"},
        {R"({"replay":"brickfall","version":2,"seed":-1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[]})",
         1, "\"seed\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[]})",
         1, "\"dt\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"phone","channel":"","recordBridge":false,"prefs":[]})",
         1, "\"mode\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[{"key":"k","type":"int","value":"1","protected":false}]})",
         1, "\"value\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[{"key":"k","type":"int","value":4294967296,"protected":false}]})",
         1, "out of range"},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[{"key":"","type":"int","value":1,"protected":false}]})",
         1, "key must not be empty"},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"prefs":[{"key":"k","type":"date","value":1,"protected":false}]})",
         1, "\"type\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","channel":"","recordBridge":false,"prefs":[]})",
         1, "missing \"screen\""},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":580,"h":866},"channel":"","recordBridge":false,"sdkSim":true,"sdkSimSlots":"1201=fail","prefs":[]})",
         1, "\"sdkSimSlots\" must be a list"},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":[580,866],"channel":"","recordBridge":false,"prefs":[]})",
         1, "\"screen\" must be an object"},
        {R"({"replay":"brickfall","version":2,"seed":1,"dt":0.1,"wall":0,"mode":"headless","screen":{"w":0,"h":866},"channel":"","recordBridge":false,"prefs":[]})",
         1, "\"w\" is out of range"},
        {kHeader + "\n" + R"({"t":"screen","f":3,"w":405,"h":5000})", 2, "\"h\" is out of range"},
        {kHeader + "\n" + R"({"t":"screen","f":3,"w":405.5,"h":720})", 2, "\"w\" must be a whole number"},
        {kHeader + "\n" + R"({"t":"key","f":3,"key":"Q","down":true})", 2, "unknown key"},
        {kHeader + "\n" + R"({"t":"key","f":0,"key":"Up","down":true})", 2, "\"f\""},
        {kHeader + "\n" + R"({"t":"key","f":3.5,"key":"Up","down":true})", 2, "\"f\""},
        {kHeader + "\n" + R"({"t":"key","f":4000000000000,"key":"Up","down":true})", 2, "\"f\""},
        {kHeader + "\n" + R"({"t":"key","f":3,"key":"Up","down":1})", 2, "\"down\""},
        {kHeader + "\n" + R"({"t":"jump","f":3})", 2, "unknown line type"},
        {kHeader + "\n" + R"({"f":3})", 2, "\"t\""},
        {kHeader + "\n" + R"({"t":"frame","f":3})", 2, "needs \"dt\" or \"wall\""},
        {kHeader + "\n" + R"({"t":"frame","f":3,"dt":11})", 2, "\"dt\""},
        {kHeader + "\n" + R"({"t":"pointer","f":3,"x":1e300,"y":0,"down":true})", 2, "out of range"},
        {kHeader + "\n" + R"({"t":"pointer","f":3,"x":1,"y":0,"down":true,"id":64})", 2, "\"id\" is out of range"},
        {kHeader + "\n" + R"({"t":"insets","f":3,"top":-1,"right":0,"bottom":0,"left":0})", 2, "\"top\" is out of range"},
        {kHeader + "\n" + R"({"t":"insets","f":3,"top":1,"right":0,"bottom":0})", 2, "missing \"left\""},
        {kHeader + "\n" + R"({"t":"load","f":3,"scene":-1})", 2, "\"scene\""},
        {kHeader + "\n" + R"({"t":"message","f":3,"object":"","method":"m","text":""})", 2, "names its object"},
        {kHeader + "\n" + key + "\n" + R"({"t":"key","f":2,"key":"Up","down":false})", 3, "must not go back"},
        {kHeader + "\n" + key + "\n" + R"({"t":"end","frames":2,"digest":"0123456789abcdef"})", 3, "before the last"},
        {kHeader + "\n" + R"({"t":"load","f":4,"scene":1})" + "\n" + R"({"t":"crash","frame":2,"reason":"x"})", 3,
         "before the last"},
        {kHeader + "\n" + R"({"t":"end","frames":5,"digest":"XYZ"})", 2, "16 hex digits"},
        {kHeader + "\n" + R"({"t":"end","frames":5,"digest":"0123456789abcdef"})" + "\n" + key, 3,
         "nothing may follow"},
        {kHeader + "\n" + "\xff\xfe", 2, "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadReplay(c.text);
        ASSERT_TRUE(std::holds_alternative<ReadError>(read));
        const ReadError& e = std::get<ReadError>(read);
        EXPECT_EQ(e.line, c.line);
        EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
    }
}

}  // namespace
