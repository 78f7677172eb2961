// The start-up fetch against a loopback server: "reportId" stored as "ri" in
// the plain store, every failure ignored, no request without an address.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"
#include "support/RefusingPort.h"
#include "ui/CUtils.h"
#include "ui/GTil.h"
#include "ui/PersistentObjects.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RefusingPort;

// The component the fetch runs on, as the persistent canvas is.
class Behaviour : public platform::ComponentT<Behaviour> {};

class GTilTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<testsupport::HttpTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_GT(server_->Port(), 0) << "test server did not start";
        owner = &engine->SceneRoot().CreateChild("canvas").AddComponent<Behaviour>();
        Frames(1);
    }
    // Steps frames (on real time for the transfer) until no answer is outstanding.
    void AwaitAnswers() {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (engine->web().Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(engine->web().Pending(), 0);
    }
    std::optional<std::string> Stored() const {
        if (!engine->prefs().HasKey(GTil::REPORT_KEY)) return std::nullopt;
        return engine->prefs().GetString(GTil::REPORT_KEY);
    }

    static inline std::unique_ptr<testsupport::HttpTestServer> server_;
    Behaviour* owner = nullptr;
};

TEST_F(GTilTest, StoresTheReportIdAsTextAndIgnoresEveryFailure) {
    const RefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"a number", server_->Url("/report/7"), "7"},
        {"a string", server_->Url("/report/abc"), "abc"},
        {"no reportId", server_->Url("/noreport"), std::nullopt},
        {"not JSON", server_->Url("/notjson"), std::nullopt},
        {"server error", server_->Url("/status/500"), std::nullopt},
        {"not found", server_->Url("/status/404"), std::nullopt},
        {"too large", server_->Url("/bytes/102400"), std::nullopt},
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/report/7", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->prefs().DeleteKey(GTil::REPORT_KEY);
        GTil::PushInfo(*owner, c.url);
        EXPECT_EQ(engine->web().Pending(), 1);
        AwaitAnswers();
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(GTilTest, AFailureLeavesAnEarlierValueAlone) {
    engine->prefs().SetString(GTil::REPORT_KEY, "earlier");
    GTil::PushInfo(*owner, server_->Url("/noreport"));
    AwaitAnswers();
    EXPECT_EQ(Stored(), "earlier");
}

TEST_F(GTilTest, NoAddressMeansNoRequest) {
    GTil::PushInfo(*owner, "");
    EXPECT_EQ(engine->web().Pending(), 0);
    // The shipped setting names no server.
    EXPECT_EQ(GTil::Address(engine->resources(), engine->log()), "");
    GTil::Init(*owner);
    EXPECT_EQ(engine->web().Pending(), 0);
    Frames(2);
    EXPECT_EQ(Stored(), std::nullopt);
}

TEST_F(GTilTest, TheAddressComesFromTheSetting) {
    const auto root = dir.Path() / "res";
    std::filesystem::create_directories(root / "Config");
    std::ofstream(root / "Config/StartupFetch.json")
        << R"({"type": "StartupFetch", "address": ")" << server_->Url("/report/12") << "\"}";
    const platform::Resources resources(root, engine->log());
    EXPECT_EQ(GTil::Address(resources, engine->log()), server_->Url("/report/12"));

    std::ofstream(root / "Config/StartupFetch.json") << R"({"type": "StartupFetch", "address": 5})";
    EXPECT_EQ(GTil::Address(resources, engine->log()), "");
}

TEST_F(GTilTest, AnAnswerForAGoneOwnerIsDropped) {
    // A late answer, so the owner is surely gone (at the end of the next frame) before it comes.
    GTil::PushInfo(*owner, server_->Url("/late/report/7"));
    engine->Destroy(owner->GetNode());
    Frames(1);
    AwaitAnswers();
    EXPECT_EQ(Stored(), std::nullopt);
}

// A game whose setting names the local server: the persistent canvas fetches
// once per launch, however often the screens change.
class StartupFetchTest : public GTilTest {
protected:
    std::filesystem::path Resources() const override {
        const auto root = dir.Path() / "res";
        std::filesystem::create_directories(root / "Config");
        std::ofstream(root / "Config/StartupFetch.json")
            << R"({"type": "StartupFetch", "address": ")" << server_->Url("/report/7") << "\"}";
        return root;
    }
};

TEST_F(StartupFetchTest, ThePersistentCanvasFetchesOncePerLaunch) {
    for (int i = 0; i < 2; ++i) {
        engine->RegisterScene(i, [i](platform::Engine&, platform::Node& root) {
            AddScreenController(root, "Scene" + std::to_string(i), Music::Type::None);
        });
    }
    engine->LoadScene(0);
    Frames(2);
    EXPECT_EQ(engine->web().Pending(), 1);
    AwaitAnswers();
    EXPECT_EQ(Stored(), "7");
    for (int scene : {1, 0, 1}) {
        CUtils::LoadScene(scene, false);
        Frames(2);
        EXPECT_EQ(engine->web().Pending(), 0);
    }
}

}  // namespace
