/*
 * Drives a small two-scene engine through the automation driver, one JSON command per line, and
 * checks both the answers and what happened in the engine. Commands that act on input or scenes
 * are queued, so most tests send a command, step the loop with the frames command, then look at
 * counters, nodes or the state listing. The fixture builds the scene and the driver before each
 * test; a derived fixture adds a painter for screenshots. Two tests hand whole streams to
 * RunDriver instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/automation/Driver.h"
#include "support/EngineFixture.h"
#include "ui/Animations.h"

namespace {

using nlohmann::json;
using platform::Key;
using platform::Node;
using platform::automation::Driver;
using platform::automation::DriverOptions;

// Remembers what it was asked to paint and writes a stand-in picture file.
class FakePainter : public platform::Painter {
public:
    void Paint(const platform::DisplayList& list) override {
        last = list;
        ++paints;
    }
    // Reports the stream's state after writing, so a path in a folder that does not exist gives
    // false. The screenshot test relies on that for its failure case.
    bool SavePng(const std::string& path) override {
        std::ofstream out(path, std::ios::binary);
        out << "picture";
        return static_cast<bool>(out);
    }
    // A fixed rule in place of real fonts: half the font size per byte, so "hello" at 20 measures
    // 50. It counts bytes, not characters.
    float MeasureText(const std::string& text, float fontSize, bool) override { return static_cast<float>(text.size()) * fontSize / 2; }

    platform::DisplayList last;
    int paints = 0;
};

// Scene 0 has a button, a label, a hidden branch and an unnamed node; scene 1 has a single marker
// node. The button's listeners feed the three counters, which is how the tests see what a pointer
// command really did.
class DriverTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both scenes must be registered before the load, and a load takes effect only at the next
        // frame, hence the single frame before the driver is made.
        engine->RegisterScene(0, [this](platform::Engine&, Node& root) { BuildScene(root); });
        engine->RegisterScene(1, [](platform::Engine&, Node& root) { root.CreateChild("otherScene"); });
        engine->LoadScene(0);
        Frames(1);
        // MakeOptions is called from here and not from a constructor, so a derived fixture's
        // override is the one that runs.
        driver = std::make_unique<Driver>(*engine, MakeOptions());
    }
    void TearDown() override {
        // The driver refers to the engine, so it goes before the base class tears down.
        driver.reset();
        EngineTest::TearDown();
    }
    virtual DriverOptions MakeOptions() {
        DriverOptions options;
        options.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
        return options;
    }

    void BuildScene(Node& root) {
        auto button = std::make_unique<Node>("okBtn");
        // Centred on its parent. In the 580 by 866 view the centre is (290, 433), which puts the
        // 200 by 80 rectangle at (190, 393), the numbers the state test expects.
        button->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
        button->AddComponent<platform::Image>(platform::Color::White());
        button->AddComponent<platform::Text>("好", 30.0f);
        auto& b = button->AddComponent<platform::Button>();
        b.AddListener([this] { ++clicks; });
        b.onPress.Add([this] { ++presses; });
        b.onRelease.Add([this] { ++releases; });
        root.AddChild(std::move(button));

        auto label = std::make_unique<Node>("label");
        label->AddComponent<platform::Text>("hello", 20.0f);
        root.AddChild(std::move(label));

        auto hidden = std::make_unique<Node>("hidden");
        // Only the parent is switched off; the child keeps its own flag and counts as inactive
        // through the parent.
        hidden->SetActive(false);
        hidden->CreateChild("hiddenChild").AddComponent<platform::Image>(platform::Color::White());
        root.AddChild(std::move(hidden));

        root.CreateChild("");  // unnamed: not listed
    }

    json Send(const json& cmd) { return json::parse(driver->Handle(cmd.dump())); }
    // Sends the line untouched, for input that is not valid JSON and so cannot be built as a json
    // value.
    json SendLine(const std::string& line) { return json::parse(driver->Handle(line)); }
    long long FrameCount() const { return engine->time().frameCount; }

    std::unique_ptr<Driver> driver;
    int clicks = 0;
    int presses = 0;
    int releases = 0;
};

// Every line must get an answer with ok false and a non-empty error, and must leave no trace: no
// frame stepped, no pref written, no quit asked for.
TEST_F(DriverTest, BadInputAnswersAnErrorAndTheDriverGoesOn) {
    // Some lines sit just past a limit. Pointer 64 and pointer -1 are out of range, 3000000000 is
    // above the largest 32-bit int (2147483647), and 18446744073709551615 would turn into -1 if it
    // were forced into a signed type. The screenshot fails because this fixture offers no painter.
    const std::vector<std::string> lines = {
        "not json",
        "",
        "[1, 2]",
        R"({"n": 1})",
        R"({"cmd": 7})",
        R"({"cmd": "warp"})",
        R"({"cmd": "frames"})",
        R"({"cmd": "frames", "n": -1})",
        R"({"cmd": "frames", "n": "3"})",
        R"({"cmd": "frames", "n": 1, "dt": 0})",
        R"({"cmd": "key", "key": "Q", "event": "down"})",
        R"({"cmd": "key", "key": "Left", "event": "sideways"})",
        R"({"cmd": "key", "event": "down"})",
        R"({"cmd": "click", "node": "nobody"})",
        R"({"cmd": "click", "node": "hiddenChild"})",
        R"({"cmd": "click", "node": ""})",
        R"({"cmd": "press", "node": ""})",
        R"({"cmd": "release", "node": ""})",
        R"({"cmd": "press"})",
        R"({"cmd": "tap", "x": 10})",
        R"({"cmd": "tap", "x": 10, "y": 10, "pointer": 64})",
        R"({"cmd": "press", "node": "okBtn", "pointer": -1})",
        R"({"cmd": "click", "node": "okBtn", "pointer": "two"})",
        R"({"cmd": "insets", "top": -1})",
        R"({"cmd": "insets", "left": 5000})",
        R"({"cmd": "insets", "bottom": 1.5})",
        R"({"cmd": "setpref", "key": "k", "value": "x", "type": "int"})",
        R"({"cmd": "setpref", "key": "k", "value": 1, "type": "double"})",
        R"({"cmd": "setpref", "key": "k", "value": 3000000000, "type": "int"})",
        R"({"cmd": "setpref", "key": "k", "value": 18446744073709551615, "type": "int"})",
        R"({"cmd": "setpref", "key": "k", "value": true, "type": "bool", "protected": "yes"})",
        R"({"cmd": "load", "scene": -1})",
        R"({"cmd": "screenshot", "path": "x.png"})",
    };
    const long long before = FrameCount();
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const json answer = SendLine(line);
        EXPECT_EQ(answer["ok"], false);
        ASSERT_TRUE(answer["error"].is_string());
        EXPECT_FALSE(answer["error"].get<std::string>().empty());
    }
    EXPECT_EQ(FrameCount(), before);
    // Several refused lines name this key, one of them with a good value and only a wrong
    // "protected" field, so the checks must all come before the write.
    EXPECT_FALSE(engine->prefs().HasKey("k"));
    EXPECT_FALSE(driver->QuitRequested());
    // The count goes up by exactly one, so none of the refused commands left frames waiting.
    EXPECT_EQ(Send({{"cmd", "frames"}, {"n", 1}})["frame"], before + 1);
}

TEST_F(DriverTest, FramesStepTheLoopOnTheVirtualClock) {
    const long long start = FrameCount();
    const double wall = engine->clock().WallSeconds();
    const double game = engine->time().time;

    EXPECT_EQ(Send({{"cmd", "frames"}, {"n", 3}}), json({{"ok", true}, {"frame", start + 3}}));
    EXPECT_EQ(Send({{"cmd", "frames"}, {"n", 2}, {"dt", 0.5}})["frame"], start + 5);
    // Zero frames is a valid request: it steps nothing and answers the current frame.
    EXPECT_EQ(Send({{"cmd", "frames"}, {"n", 0}})["frame"], start + 5);

    // Three frames at the default 1/60 s plus two at 0.5 s: 0.05 + 1.0 = 1.05 seconds. Game time
    // and wall time must both advance by it.
    EXPECT_NEAR(engine->time().time - game, 3.0 / 60 + 1.0, 1e-9);
    EXPECT_NEAR(engine->clock().WallSeconds() - wall, 3.0 / 60 + 1.0, 1e-6);  // seconds since 1970 lose digits
}

// Pointer commands press on the next frame and release on the one after.
TEST_F(DriverTest, PointerCommandsClickAfterTwoFrames) {
    const Node* ok = engine->FindNode("okBtn");
    // Tap coordinates are in the same design units as node rectangles, so the centre can be passed
    // on unchanged.
    const platform::Vec2 centre = ok->WorldRect().Center();
    struct Case {
        const char* name;
        json cmd;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"click by name", {{"cmd", "click"}, {"node", "okBtn"}}, 1},
        {"tap on the button", {{"cmd", "tap"}, {"x", centre.x}, {"y", centre.y}}, 1},
        {"tap beside it", {{"cmd", "tap"}, {"x", 5}, {"y", 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine and one set of counters, so the counts start again from zero.
        clicks = presses = 0;
        ASSERT_EQ(Send(c.cmd)["ok"], true);
        // The command only queues the press; the button has seen nothing yet.
        EXPECT_EQ(presses, 0);
        Send({{"cmd", "frames"}, {"n", 1}});
        EXPECT_EQ(presses, c.clicks);
        EXPECT_EQ(clicks, 0);
        Send({{"cmd", "frames"}, {"n", 1}});
        EXPECT_EQ(clicks, c.clicks);
        // Extra frames would show a press or release delivered twice.
        Send({{"cmd", "frames"}, {"n", 3}});
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Both commands arrive before any frame runs. The second must wait its turn and not merge with the
// first: two frames for each click make the four stepped here.
TEST_F(DriverTest, TwoClicksInARowBothLand) {
    Send({{"cmd", "click"}, {"node", "okBtn"}});
    Send({{"cmd", "click"}, {"node", "okBtn"}});
    Send({{"cmd", "frames"}, {"n", 4}});
    EXPECT_EQ(clicks, 2);
}

TEST_F(DriverTest, PressHoldsTheButtonUntilRelease) {
    ASSERT_EQ(Send({{"cmd", "press"}, {"node", "okBtn"}})["ok"], true);
    Send({{"cmd", "frames"}, {"n", 10}});
    // Holding for ten frames still counts as one press.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(engine->FindNode("okBtn")->GetComponent<platform::Button>()->pressed);
    EXPECT_EQ(releases, 0);

    ASSERT_EQ(Send({{"cmd", "release"}, {"node", "okBtn"}})["ok"], true);
    // The release is queued as well, so it reaches the button with the next frame and not with the
    // command.
    EXPECT_EQ(releases, 0);
    Send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(engine->FindNode("okBtn")->GetComponent<platform::Button>()->pressed);
}

// Another pointer's release does not end the holder's press; its own does.
TEST_F(DriverTest, EachPointerReleasesOnlyItsOwnPress) {
    platform::Button& ok = *engine->FindNode("okBtn")->GetComponent<platform::Button>();
    Send({{"cmd", "press"}, {"node", "okBtn"}, {"pointer", 3}});
    // With no pointer named, the default one is used, which is not pointer 3 that holds the
    // button.
    Send({{"cmd", "release"}, {"node", "okBtn"}});
    Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_TRUE(ok.pressed);
    EXPECT_EQ(releases, 0);
    Send({{"cmd", "release"}, {"node", "okBtn"}, {"pointer", 3}});
    Send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_FALSE(ok.pressed);
    // The click is counted only once the holder itself lets go over the button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, InsetsSetTheScreensInsetsUntilTakenAway) {
    ASSERT_EQ(Send({{"cmd", "insets"}, {"top", 96}, {"bottom", 60}})["ok"], true);
    // The fields of Insets start at the top and have the bottom third; sides left out of the
    // command are zero.
    EXPECT_EQ(engine->ScreenInsets(), (platform::Insets{96, 0, 60, 0}));
    // For the same reason a command with no sides at all clears the insets.
    ASSERT_EQ(Send({{"cmd", "insets"}})["ok"], true);
    EXPECT_EQ(engine->ScreenInsets(), platform::Insets{});
}

// Runs each key name the driver knows here through a full cycle: down edge, held, up edge. Every
// turn ends with the key released, so the next one starts with no key held.
TEST_F(DriverTest, KeyEdgesAreSeenByTheNextFrameOnly) {
    const std::vector<std::pair<std::string, Key>> keys = {
        {"Left", Key::Left},     {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down},
        {"A", Key::A},           {"D", Key::D},         {"W", Key::W},           {"S", Key::S},
        {"Space", Key::Space},   {"F", Key::F},         {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
        {"Return", Key::Return},
    };
    // A reference to the engine's live input, so the checks below see each new frame.
    const platform::Input& input = engine->input();
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Send({{"cmd", "key"}, {"key", name}, {"event", "down"}})["ok"], true);
        EXPECT_FALSE(input.GetKeyDown(key));
        Send({{"cmd", "frames"}, {"n", 1}});
        EXPECT_TRUE(input.GetKeyDown(key));
        EXPECT_TRUE(input.GetKey(key));
        Send({{"cmd", "frames"}, {"n", 1}});
        EXPECT_FALSE(input.GetKeyDown(key));
        EXPECT_TRUE(input.GetKey(key));

        Send({{"cmd", "key"}, {"key", name}, {"event", "up"}});
        Send({{"cmd", "frames"}, {"n", 1}});
        EXPECT_TRUE(input.GetKeyUp(key));
        EXPECT_FALSE(input.GetKey(key));
    }
}

TEST_F(DriverTest, StateListsNamedNodesAndTheInspectedViews) {
    auto keeper = std::make_unique<Node>("keeper");
    keeper->AddComponent<platform::Text>("kept", 10.0f);
    // Moves the node out of the scene's keeping; it must still be listed along with the scene's
    // own nodes.
    engine->DontDestroyOnLoad(engine->SceneRoot().AddChild(std::move(keeper)));
    // The function's result appears in the state answer under the name given here.
    engine->AddInspector("game", [] { return json{{"score", 7}}; });

    const json state = Send({{"cmd", "state"}});
    ASSERT_EQ(state["ok"], true);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_EQ(state["frame"], FrameCount());
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["game"], json({{"score", 7}}));

    const json& nodes = state["nodes"];
    // Active nodes carry their rectangle in design units and whether they take touches.
    EXPECT_EQ(nodes["okBtn"], json({{"active", true},
                                    {"text", "好"},
                                    {"rect", {190.0, 393.0, 200.0, 80.0}},
                                    {"interactive", true}}));
    // No size was set, so the node has the default 100 by 100 around the centre (290, 433). It has
    // no button and takes no touch.
    EXPECT_EQ(nodes["label"], json({{"active", true},
                                    {"text", "hello"},
                                    {"rect", {240.0, 383.0, 100.0, 100.0}},
                                    {"interactive", false}}));
    // An inactive node gives no rectangle and no interactive field.
    EXPECT_EQ(nodes["hidden"], json({{"active", false}}));
    EXPECT_EQ(nodes["hiddenChild"], json({{"active", false}}));
    EXPECT_EQ(nodes["keeper"]["text"], "kept");
    EXPECT_FALSE(nodes.contains(""));

    // Switching on the parent is enough for the child to count as active.
    engine->FindNode("hidden")->SetActive(true);
    EXPECT_EQ(Send({{"cmd", "state"}})["nodes"]["hiddenChild"]["active"], true);
}

TEST_F(DriverTest, StateShowsTheActiveNodeOfANameOverASwitchedOffOneBeforeIt) {
    // A template switched off first, its copy on screen after it: the copy is the one to read.
    Node& templ = engine->SceneRoot().CreateChild("twin");
    templ.AddComponent<platform::Text>("是", 20.0f);
    templ.SetActive(false);
    Node& copy = engine->SceneRoot().CreateChild("twin");
    copy.AddComponent<platform::Text>("是 (7)", 20.0f);
    // The copy is active but its button is disabled, which separates being visible from taking
    // touches.
    copy.AddComponent<platform::Button>().interactable = false;
    json twin = Send({{"cmd", "state"}})["nodes"]["twin"];
    EXPECT_EQ(twin["text"], "是 (7)");
    EXPECT_EQ(twin["active"], true);
    EXPECT_EQ(twin["interactive"], false) << "a button switched off takes no touch";
    // With neither active, the first is shown.
    copy.SetActive(false);
    twin = Send({{"cmd", "state"}})["nodes"]["twin"];
    // An inactive node still shows its text, here the template's, while the rectangle and the
    // interactive field are gone.
    EXPECT_EQ(twin, json({{"active", false}, {"text", "是"}}));
}

TEST_F(DriverTest, StateListsEachRunningAnimatorWithItsState) {
    Node& root = engine->SceneRoot();
    // The reference is kept so that the test can fire the trigger later.
    auto& fader = root.CreateChild("fader").AddComponent<platform::Animator>(ui::FaderAnimation());
    Node& holder = root.CreateChild("templates");
    holder.CreateChild("dialogTemplate").AddComponent<platform::Animator>(ui::DialogAnimation());
    holder.SetActive(false);  // templates are left out
    Send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(Send({{"cmd", "state"}})["animators"],
              json::parse(R"([{"node":"fader","state":"ScreenFader_In","playing":false}])"));

    // A trigger shows in the very next state answer, without a frame in between.
    fader.SetTrigger("fade_out");
    EXPECT_EQ(Send({{"cmd", "state"}})["animators"],
              json::parse(R"([{"node":"fader","state":"FadeOut","playing":true}])"));
    // Thirty frames at 1/60 s are half a second, enough for the fade to finish and the animator to
    // settle in its end state.
    Send({{"cmd", "frames"}, {"n", 30}});
    EXPECT_EQ(Send({{"cmd", "state"}})["animators"],
              json::parse(R"([{"node":"fader","state":"ScreenFader_Out","playing":false}])"));
}

TEST_F(DriverTest, SetprefWritesThroughTheChosenPathAndPrefsShowsDecipheredValues) {
    struct Case {
        const char* key;
        const char* type;
        json value;
        bool guarded;
        json shown;  // what the prefs command lists
    };
    // Protected values are listed as text whatever their type, so 250 shows as "250" and false as
    // "false". Plain values keep their JSON type, so 3 stays a number.
    const std::vector<Case> cases = {
        {"game_mode", "int", 1, true, "1"},
        {"coins", "int", 250, true, "250"},
        {"sound_enabled", "bool", false, true, "false"},
        {"name", "string", "小明", true, "小明"},
        {"stars_1_1", "int", 3, false, 3},
        {"ri", "string", "abc", false, "abc"},
        {"ratio", "float", 0.5, false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const json answer =
            Send({{"cmd", "setpref"}, {"key", c.key}, {"value", c.value}, {"type", c.type}, {"protected", c.guarded}});
        ASSERT_EQ(answer["ok"], true) << answer.dump();
    }

    // Read back as the game does, with enciphering on from its first screen.
    platform::ProtectedPrefs& guarded = engine->protectedPrefs();
    // Must be on before the reads below, because setpref stored the protected values enciphered.
    guarded.SetEncryption(true);
    EXPECT_EQ(guarded.GetInt("game_mode"), 1);
    EXPECT_EQ(guarded.GetInt("coins"), 250);
    EXPECT_TRUE(guarded.GetString("name") == "小明");
    // Protected values are stored enciphered, plain ones as they are.
    EXPECT_NE(engine->prefs().GetString("game_mode"), "1");
    EXPECT_EQ(engine->prefs().GetInt("stars_1_1"), 3);

    const json prefs = Send({{"cmd", "prefs"}});
    ASSERT_EQ(prefs["ok"], true);
    std::vector<std::string> expectGuarded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs["prefs"][c.key], c.shown);
        if (c.guarded) expectGuarded.push_back(c.key);
    }
    // Sorted on both sides, so the test depends on which keys are listed as protected and not on
    // their order.
    std::vector<std::string> listed = prefs["protected"].get<std::vector<std::string>>();
    std::sort(listed.begin(), listed.end());
    std::sort(expectGuarded.begin(), expectGuarded.end());
    EXPECT_EQ(listed, expectGuarded);

    // Saved to the device, so a later run starts from this game.
    platform::Log quiet(false);
    // A second store opened on the same file sees only what was written to disk, not what the
    // engine holds in memory.
    const platform::Prefs reread(engine->prefs().File(), quiet);
    EXPECT_EQ(reread.GetInt("stars_1_1"), 3);
    EXPECT_TRUE(reread.HasKey("game_mode"));
}

TEST_F(DriverTest, LoadTakesEffectAtTheNextFrame) {
    EXPECT_EQ(Send({{"cmd", "load"}, {"scene", 1}})["ok"], true);
    // The old scene is still the current one until a frame runs.
    EXPECT_EQ(Send({{"cmd", "state"}})["scene"], 0);
    Send({{"cmd", "frames"}, {"n", 1}});
    const json state = Send({{"cmd", "state"}});
    EXPECT_EQ(state["scene"], 1);
    EXPECT_TRUE(state["nodes"].contains("otherScene"));
    EXPECT_FALSE(state["nodes"].contains("okBtn"));
}

TEST_F(DriverTest, LogGivesTheLinesSinceTheLastCall) {
    // Empties the log of what start-up wrote, so that the next answer holds just the two lines
    // below.
    Send({{"cmd", "log"}});
    engine->log().Write("first line");
    engine->log().Write("second line");
    EXPECT_EQ(Send({{"cmd", "log"}}), json({{"ok", true}, {"lines", {"first line", "second line"}}}));
    EXPECT_EQ(Send({{"cmd", "log"}})["lines"], json::array());
}

TEST_F(DriverTest, AdRequestsGiveTheKeysSinceTheLastCall) {
    // Start-up sets the manager's instance, which the test needs before it can ask for ads.
    ZorInit::AdManageInit(*engine);
    ASSERT_NE(ZorMoxaAdManager::instance, nullptr);
    ZorMoxaAdManager::instance->ShowAD("flo", nullptr);
    ZorMoxaAdManager::instance->ShowAD("pau", nullptr);
    EXPECT_EQ(Send({{"cmd", "ad_requests"}}), json({{"ok", true}, {"keys", {"flo", "pau"}}}));
    // Unlike bridge_calls, this command takes the keys away as it lists them.
    EXPECT_EQ(Send({{"cmd", "ad_requests"}})["keys"], json::array());
}

TEST_F(DriverTest, QuitAnswersAndStopsTheStream) {
    // Covers a line ending in \r\n, a line that is not JSON, and a command after quit that must
    // not run.
    std::istringstream in(
        "{\"cmd\":\"frames\",\"n\":2}\r\nnonsense\n{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":5}\n");
    std::ostringstream out;
    const long long start = FrameCount();
    // RunDriver works on the fixture's engine, so its frames show in FrameCount; the fixture's own
    // driver takes no part.
    EXPECT_EQ(platform::automation::RunDriver(*engine, in, out, {}), 0);

    std::vector<json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["frame"], start + 2);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2], json({{"ok", true}}));
    // Two frames and not seven: the five asked for after quit were not stepped.
    EXPECT_EQ(FrameCount(), start + 2);
}

// The last line has no newline and must still be answered. Two newlines in the output mean one
// line per answer, and running out of input counts as a normal end.
TEST_F(DriverTest, EndOfInputEndsTheSession) {
    std::istringstream in("{\"cmd\":\"state\"}\n{\"cmd\":\"frames\",\"n\":1}");
    std::ostringstream out;
    EXPECT_EQ(platform::automation::RunDriver(*engine, in, out, {}), 0);
    const std::string answers = out.str();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 2);
}

// Screenshots paint through a painter made on demand when the engine has none.
class DriverScreenshotTest : public DriverTest {
protected:
    DriverOptions MakeOptions() override {
        DriverOptions options;
        // The painter belongs to the fixture and only a plain pointer is handed out. The count
        // tells a reused painter from one asked for again.
        options.makePainter = [this]() -> platform::Painter* {
            ++made;
            return &painter;
        };
        return options;
    }
    FakePainter painter;
    int made = 0;
};

TEST_F(DriverScreenshotTest, PaintsTheCurrentFrameAndSavesIt) {
    const auto path = dir.Path() / "shot.png";
    const json answer = Send({{"cmd", "screenshot"}, {"path", path.string()}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    EXPECT_TRUE(std::filesystem::exists(path));
    // No frame has run since the picture, so a list built now must equal the one that was painted.
    EXPECT_EQ(painter.last, platform::BuildDisplayList(*engine));
    const bool hasLabel = std::any_of(painter.last.begin(), painter.last.end(),
                                      [](const platform::DrawCmd& c) { return c.text == "hello"; });
    EXPECT_TRUE(hasLabel);

    Send({{"cmd", "screenshot"}, {"path", path.string()}});
    // The painter is asked for once and then kept by the engine, while each screenshot paints
    // anew.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(painter.paints, 2);
    EXPECT_EQ(engine->GetPainter(), &painter);

    // The folder does not exist, so the painter's false has to come through as a failed answer.
    const json bad = Send({{"cmd", "screenshot"}, {"path", (dir.Path() / "missing" / "x.png").string()}});
    EXPECT_EQ(bad["ok"], false);
}

}  // namespace

namespace {

// Follows a new screen size through the engine, the device, the layout and the painter, then
// checks that refused sizes change nothing.
TEST_F(DriverScreenshotTest, ResizeSetsTheScreenAndTheNextPictureIsMadeForIt) {
    const auto path = dir.Path() / "shot.png";
    Send({{"cmd", "screenshot"}, {"path", path.string()}});
    EXPECT_EQ(made, 1);

    const json answer = Send({{"cmd", "resize"}, {"w", 1080}, {"h", 1920}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    // The view keeps its width of 580 and takes its height from the screen's shape: 580 * 1920 /
    // 1080 = 1031.11.
    EXPECT_NEAR(answer["view"][0].get<double>(), 580.0, 0.01);
    EXPECT_NEAR(answer["view"][1].get<double>(), 1031.11, 0.01);
    EXPECT_EQ(engine->ScreenSize(), (platform::Vec2{1080, 1920}));
    EXPECT_EQ(engine->device().ScreenSize(), (platform::Vec2{1080, 1920}));
    // The centred button follows the taller view.
    const json click = Send({{"cmd", "click"}, {"node", "okBtn"}});
    // The click answer carries the point it aimed at. Half of 1031.11 is about 515.56, and no
    // frame was needed for the layout to follow.
    EXPECT_NEAR(click["y"].get<double>(), 1031.11 / 2, 0.01);
    Send({{"cmd", "screenshot"}, {"path", path.string()}});
    // The size changed, so the earlier painter is not reused and a second one is requested.
    EXPECT_EQ(made, 2);

    // A zero width, a missing height and a height over the limit.
    for (const json& bad : {json{{"cmd", "resize"}, {"w", 0}, {"h", 100}}, json{{"cmd", "resize"}, {"w", 100}},
                            json{{"cmd", "resize"}, {"w", 100}, {"h", 5000}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(Send(bad)["ok"], false);
    }
    EXPECT_EQ(engine->ScreenSize(), (platform::Vec2{1080, 1920}));
}

}  // namespace
