// A recorded run that stops on a failed check keeps its replay, ending in a
// line that names the missing wiring, under the name it is kept by.

#include <fstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/Check.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/replay/Recorder.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::replay;

struct NeedsTarget : platform::ComponentT<NeedsTarget> {
    platform::Node* target = nullptr;
    void Awake() override { REQUIRE_FIELD(target, "NeedsTarget needs target"); }
};

class CrashKeeperDeathTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Forked, so the dying child writes into this test's own folder.
        GTEST_FLAG_SET(death_test_style, "fast");
        EngineTest::SetUp();
    }
};

TEST_F(CrashKeeperDeathTest, AFailedCheckKeepsTheReplayWithItsMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds log a failed check and play on";
#else
    const fs::path running = dir.Path() / "replay-running.jsonl";
    const fs::path kept = dir.Path() / "crash.replay.jsonl";
    std::string error;
    auto recorder = Recorder::Create(running, error);
    ASSERT_TRUE(recorder) << error;
    recorder->Start(*engine, Header{});
    recorder->KeepOnCrash(kept, false);
    engine->input().QueueKey(platform::Key::Left, true);
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);

    EXPECT_DEATH(
        {
            auto node = std::make_unique<platform::Node>("broken");
            node->AddComponent<NeedsTarget>();
            engine->SceneRoot().AddChild(std::move(node));
            engine->Step(1.0 / 60);
        },
        "NeedsTarget needs target");

    ASSERT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(running) == false);
    std::ifstream in(kept);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto read = ReadReplay(text);
    ASSERT_TRUE(std::holds_alternative<Replay>(read)) << text;
    const Replay& r = std::get<Replay>(read);
    EXPECT_EQ(r.crashReason, "missing wiring: NeedsTarget needs target");
    EXPECT_EQ(r.crashFrame, 2);  // it woke as it was added, after the second frame
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].frame, 1);
#endif
}

}  // namespace
