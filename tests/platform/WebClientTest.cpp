#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Node.h"
#include "platform/Web.h"
#include "support/HttpTestServer.h"
#include "support/RefusingPort.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using ::testing::HasSubstr;
using testsupport::RefusingPort;

constexpr auto kAnswerDeadline = 5s;

// These tests are about the transfer: their callbacks need no owner.
WebClient::Callback Unowned(std::function<void(const WebResponse&)> fn) {
    return WebClient::Callback::Unowned(std::move(fn));
}

// Starts a GET and polls until its answer arrives or the deadline passes.
std::optional<WebResponse> Fetch(WebClient& web, const std::string& url) {
    auto answer = std::make_shared<std::optional<WebResponse>>();
    web.Get(url, Unowned([answer](const WebResponse& response) { *answer = response; }));
    const auto deadline = SteadyClock::now() + kAnswerDeadline;
    while (!*answer && SteadyClock::now() < deadline) {
        web.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return *answer;
}

// Short limits keep a misbehaving request inside the tests' own deadlines.
WebLimits TestLimits() {
    WebLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 4000;
    return limits;
}

class WebClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<testsupport::HttpTestServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        ASSERT_GT(server_->Port(), 0) << "test server did not start: " << testsupport::HttpTestServer::Script();
    }

    static std::string Url(const std::string& path) { return server_->Url(path); }

    static inline std::unique_ptr<testsupport::HttpTestServer> server_;
};

TEST_F(WebClientTest, JsonAnswerParses) {
    const auto web = MakeCurlWebClient(TestLimits());
    const auto answer = Fetch(*web, Url("/json"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->errorCode, 0);
    EXPECT_EQ(answer->error, "");
    const auto json = nlohmann::json::parse(answer->body, nullptr, false);
    ASSERT_TRUE(json.is_object()) << answer->body;
    EXPECT_EQ(json.value("reportId", ""), "r-42");
}

// All cases run at once, which also shows each callback gets its own answer.
TEST_F(WebClientTest, ServerAnswersMapToResponses) {
    struct Case {
        const char* name;
        const char* path;
        bool ok;
        long status;
        int errorCode;
        const char* error;  // a fragment of the error text; failures always have some
        const char* bodyHas;
        std::size_t bodySize;  // checked when not 0
    };
    const std::size_t cap = WebLimits{}.maxBody;
    const std::vector<Case> cases = {
        {"json", "/json", true, 200, CURLE_OK, "", "\"r-42\"", 0},
        {"redirect followed", "/redirect", true, 200, CURLE_OK, "", "\"r-42\"", 0},
        {"not found", "/missing", false, 404, CURLE_OK, "404", "", 0},
        {"declared body at the cap", "/bytes/65536", true, 200, CURLE_OK, "", "", cap},
        {"streamed body at the cap", "/stream/65536", true, 200, CURLE_OK, "", "", cap},
        {"declared body too large", "/bytes/102400", false, 200, CURLE_FILESIZE_EXCEEDED, "body too large", "", 0},
        {"streamed body too large", "/stream/102400", false, 200, CURLE_WRITE_ERROR, "body too large", "", 0},
        {"redirect loop", "/loop", false, 302, CURLE_TOO_MANY_REDIRECTS, "", "", 0},
        {"redirect to a file", "/to-file", false, 302, CURLE_UNSUPPORTED_PROTOCOL, "", "", 0},
    };

    const auto web = MakeCurlWebClient(TestLimits());
    auto answers = std::make_shared<std::vector<std::optional<WebResponse>>>(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        web->Get(Url(cases[i].path), Unowned([answers, i](const WebResponse& response) { (*answers)[i] = response; }));
    }
    const auto deadline = SteadyClock::now() + kAnswerDeadline;
    while (web->Pending() > 0 && SteadyClock::now() < deadline) {
        web->Poll();
        std::this_thread::sleep_for(2ms);
    }

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& answer = (*answers)[i];
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ok, c.ok);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->errorCode, c.errorCode);
        EXPECT_THAT(answer->error, HasSubstr(c.error));
        EXPECT_EQ(answer->error.empty(), c.ok);
        EXPECT_THAT(answer->body, HasSubstr(c.bodyHas));
        if (c.bodySize != 0) {
            EXPECT_EQ(answer->body.size(), c.bodySize);
        }
        if (c.errorCode != CURLE_OK) {
            EXPECT_EQ(answer->body, "");
        }
    }
}

TEST_F(WebClientTest, UnreachableOrForbiddenAddressesFail) {
    const RefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);
    const struct {
        const char* name;
        std::string url;
        int errorCode;
    } cases[] = {
        {"refused port", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/json", CURLE_COULDNT_CONNECT},
        {"ftp", "ftp://127.0.0.1:" + std::to_string(server_->Port()) + "/json", CURLE_UNSUPPORTED_PROTOCOL},
        {"local file", "file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL},
    };
    const auto web = MakeCurlWebClient(TestLimits());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = Fetch(*web, c.url);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->status, 0);
        EXPECT_EQ(answer->errorCode, c.errorCode);
        EXPECT_NE(answer->error, "");
        EXPECT_EQ(answer->body, "");
    }
}

TEST_F(WebClientTest, SilentServerTimesOut) {
    WebLimits limits;
    limits.connectTimeoutMs = 500;
    limits.totalTimeoutMs = 800;
    const auto web = MakeCurlWebClient(limits);

    const auto start = SteadyClock::now();
    const auto answer = Fetch(*web, Url("/sleep"));
    const auto took = SteadyClock::now() - start;

    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(answer->errorCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_GE(took, 700ms);
    EXPECT_LT(took, 5s);  // far from the default 10 s, with room for a slow, loaded machine
}

TEST_F(WebClientTest, CallbacksRunOnlyInPollOnTheCallingThread) {
    const auto web = MakeCurlWebClient(TestLimits());
    const auto mainThread = std::this_thread::get_id();
    struct Seen {
        std::optional<WebResponse> response;
        std::thread::id thread;
    };
    auto found = std::make_shared<Seen>();
    auto missing = std::make_shared<Seen>();
    auto chained = std::make_shared<Seen>();
    WebClient* client = web.get();

    // Notes an answer and the thread it arrived on.
    const auto note = [](const std::shared_ptr<Seen>& seen) {
        return Unowned([seen](const WebResponse& response) {
            seen->response = response;
            seen->thread = std::this_thread::get_id();
        });
    };
    const auto onFound = [found, chained, client, note](const WebResponse& response) {
        found->response = response;
        found->thread = std::this_thread::get_id();
        // Starting a request from a callback must neither deadlock nor answer at once.
        client->Get(Url("/json"), note(chained));
        EXPECT_FALSE(chained->response.has_value());
    };
    web->Get(Url("/json"), Unowned(onFound));
    web->Get(Url("/missing"), note(missing));
    EXPECT_EQ(web->Pending(), 2);

    // Loopback answers take milliseconds; without Poll() nothing may arrive.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(found->response.has_value());
    EXPECT_FALSE(missing->response.has_value());
    EXPECT_EQ(web->Pending(), 2);

    const auto deadline = SteadyClock::now() + kAnswerDeadline;
    while (web->Pending() > 0 && SteadyClock::now() < deadline) {
        web->Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(web->Pending(), 0);
    for (const auto* seen : {found.get(), missing.get(), chained.get()}) {
        ASSERT_TRUE(seen->response.has_value());
        EXPECT_EQ(seen->thread, mainThread);
    }
    EXPECT_EQ(found->response->status, 200);
    EXPECT_EQ(missing->response->status, 404);
    EXPECT_EQ(chained->response->status, 200);
}

// The component that asked, as a screen would.
class Asker : public ComponentT<Asker> {
public:
    void OnAnswer(const WebResponse& response) { statuses.push_back(response.status); }
    std::vector<long> statuses;
};

TEST_F(WebClientTest, AnAnswerArrivingAfterItsOwnerDiedIsDropped) {
    const auto web = MakeCurlWebClient(TestLimits());
    auto gone = std::make_unique<Node>("gone");
    auto& goneAsker = gone->AddComponent<Asker>();
    Node stays("stays");
    auto& staysAsker = stays.AddComponent<Asker>();
    auto goneHeard = std::make_shared<bool>(false);
    web->Get(Url("/json"), WebClient::Callback(goneAsker, [goneHeard](const WebResponse&) { *goneHeard = true; }));
    web->Get(Url("/json"), WebClient::Callback(staysAsker, &Asker::OnAnswer));
    gone.reset();  // torn down before any answer is handed over

    const auto deadline = SteadyClock::now() + kAnswerDeadline;
    while (web->Pending() > 0 && SteadyClock::now() < deadline) {
        web->Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(web->Pending(), 0);
    EXPECT_FALSE(*goneHeard);
    EXPECT_EQ(staysAsker.statuses, (std::vector<long>{200}));
}

TEST_F(WebClientTest, ClosingDoesNotWaitForTimeouts) {
    auto web = MakeCurlWebClient();  // the full 10 s limit
    auto called = std::make_shared<bool>(false);
    web->Get(Url("/sleep"), Unowned([called](const WebResponse&) { *called = true; }));
    std::this_thread::sleep_for(100ms);
    web->Poll();

    const auto start = SteadyClock::now();
    web.reset();
    EXPECT_LT(SteadyClock::now() - start, 5s);  // well before the 10 s limit
    EXPECT_FALSE(*called);
}

}  // namespace
}  // namespace platform
