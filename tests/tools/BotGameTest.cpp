// The bot on the real game: it clears a level through keys alone, keeps to a
// player's pace when asked, and a game it plays replays to the same digest,
// in this process and in a fresh game binary.

#include <sys/wait.h>

#include <fstream>
#include <set>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "Bot.h"
#include "Session.h"
#include "ads/ZorInit.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/replay/Player.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/replay/StateDigest.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"
#include "ui/SceneId.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::replay;

Replay ReadFile(const fs::path& file) {
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto read = ReadReplay(text);
    if (auto* bad = std::get_if<ReadError>(&read)) ADD_FAILURE() << "line " << bad->line << ": " << bad->message;
    return std::holds_alternative<Replay>(read) ? std::get<Replay>(read) : Replay{};
}

// Plays a replay back on a fresh engine, as the binary's --replay does.
std::string ReplayHere(const Replay& replay) {
    platform::BootOptions boot;
    boot.seed = replay.header.seed;
    boot.resourcesDir = testsupport::RepoResources();
    boot.echoLog = false;
    platform::Services services = platform::MakeServices(boot);
    auto clock = std::make_unique<ReplayClock>(replay.header.wall);
    ReplayClock& replayClock = *clock;
    services.clock = std::move(clock);
    platform::Engine engine(std::move(services));
    Player player(engine, replayClock, replay);
    player.RestorePrefs();
    ZorInit::AdManageInit(engine);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));
    while (player.StepFrame()) {
    }
    return StateDigest(engine);
}

bot::SessionOptions Options(std::uint64_t seed, fs::path record = {}) {
    bot::SessionOptions o;
    o.seed = seed;
    o.resources = testsupport::RepoResources();
    o.record = std::move(record);
    return o;
}

struct Recorded {
    bot::GameResult result;
    std::string digest;
    Replay replay;
};

// A classic game the bot plays on `seed` with `o`, recorded: how it went, its digest and its replay.
Recorded PlayRecorded(std::uint64_t seed, const bot::BotOptions& o) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "game.jsonl";
    Recorded out;
    {
        bot::Session session(Options(seed, file));
        bot::Bot player(session, o);
        player.StartClassic();
        out.result = player.Play();
        out.digest = session.Finish();
    }
    out.replay = ReadFile(file);
    return out;
}

TEST(BotGame, ClearsTheFirstLevelThroughKeysAlone) {
    bot::Session session(Options(1));
    bot::Bot player(session, {});
    player.StartLevel(1, 1);
    const bot::GameResult r = player.Play();
    EXPECT_TRUE(r.completed) << r.why;
    EXPECT_GT(r.inputs, 0);
    EXPECT_GT(r.lines, 0);
    EXPECT_GT(r.remainTime, 0.0);
}

TEST(BotGame, AtAPlayersPaceKeysComeNoFasterThanThePaceAllows) {
    struct Case {
        bot::Pace pace;
        long long gap;  // frames at least between two key presses
    };
    for (const Case c : {Case{bot::Pace::Strong, 6}, Case{bot::Pace::Ordinary, 9}}) {
        SCOPED_TRACE(bot::PaceName(c.pace));
        bot::BotOptions o;
        o.pace = c.pace;
        o.maxPieces = 6;
        const Recorded game = PlayRecorded(4, o);
        EXPECT_EQ(game.result.pieces, 6) << game.result.why;
        long long last = -1000;
        int downs = 0;
        for (const Event& e : game.replay.events) {
            const auto* key = std::get_if<KeyInput>(&e.what);
            if (key == nullptr || !key->down) continue;
            ++downs;
            EXPECT_GE(e.frame - last, c.gap) << "at frame " << e.frame;
            last = e.frame;
        }
        EXPECT_GT(downs, 6);
    }
}

// The models choose their places differently on the same pieces: the greedy
// player never touches the hold, the holder swaps often, and no two end on
// the same board.
TEST(BotGame, ThePlayerModelsChooseDifferentlyOnTheSamePieces) {
    struct Case {
        bot::Model model;
        bool holds;
    };
    std::set<std::string> digests;
    for (const Case c : {Case{bot::Model::Careful, true}, Case{bot::Model::Holder, true},
                         Case{bot::Model::Greedy, false}}) {
        SCOPED_TRACE(bot::ModelName(c.model));
        bot::BotOptions o;
        o.model = c.model;
        o.maxPieces = 12;
        const Recorded game = PlayRecorded(7, o);
        EXPECT_EQ(game.result.pieces, 12);
        digests.insert(game.digest);
        int holds = 0;
        for (const Event& e : game.replay.events) {
            const auto* key = std::get_if<KeyInput>(&e.what);
            if (key != nullptr && key->down && key->key == platform::Key::F) ++holds;
        }
        EXPECT_EQ(holds > 0, c.holds) << holds << " holds";
    }
    EXPECT_EQ(digests.size(), 3u);
}

// The command line's names for the models and paces read back as they are printed; "human" is the
// strong pace's first name, and names are matched exactly.
TEST(BotGame, ModelAndPaceNamesReadBackAsPrinted) {
    for (const bot::Model m : {bot::Model::Careful, bot::Model::Holder, bot::Model::Greedy}) {
        bot::Model parsed{};
        EXPECT_TRUE(bot::ParseModel(bot::ModelName(m), parsed)) << bot::ModelName(m);
        EXPECT_EQ(parsed, m);
    }
    for (const bot::Pace p : {bot::Pace::Strong, bot::Pace::Ordinary, bot::Pace::Full}) {
        bot::Pace parsed{};
        EXPECT_TRUE(bot::ParsePace(bot::PaceName(p), parsed)) << bot::PaceName(p);
        EXPECT_EQ(parsed, p);
    }
    bot::Pace pace = bot::Pace::Full;
    EXPECT_TRUE(bot::ParsePace("human", pace));
    EXPECT_EQ(pace, bot::Pace::Strong);
    bot::Model model = bot::Model::Careful;
    EXPECT_FALSE(bot::ParseModel("Greedy", model));
    EXPECT_FALSE(bot::ParsePace("", pace));
    EXPECT_EQ(model, bot::Model::Careful);
}

TEST(BotGame, AGameItPlaysReplaysToTheSameDigestHereAndInANewProcess) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "bot.jsonl";
    std::string digest;
    int lines = 0;
    {
        bot::Session session(Options(11, file));
        bot::BotOptions o;
        o.maxPieces = 30;
        bot::Bot player(session, o);
        player.StartClassic();
        lines = player.Play().lines;
        digest = session.Finish();
    }
    EXPECT_GT(lines, 0);
    const Replay replay = ReadFile(file);
    EXPECT_EQ(replay.digest, digest);
    EXPECT_EQ(ReplayHere(replay), digest);

    const std::string binary = testsupport::GameBinary();
    if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
    testsupport::ChildProcess game(binary, {"--headless", "--replay", file.string()}, dir.Path() / "stderr.txt");
    ASSERT_TRUE(game.Started());
    game.CloseInput();
    std::string out;
    while (const auto line = game.ReadLine()) out += *line + "\n";
    ASSERT_TRUE(game.WaitExit(std::chrono::seconds(60)));
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << out;
    EXPECT_NE(out.find("digest: " + digest), std::string::npos) << out;
}

}  // namespace
