#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/EngineFixture.h"

namespace {

using platform::Node;

// Notes every message with the frame and the thread it arrived on.
class Receiver : public platform::ComponentT<Receiver> {
public:
    struct Got {
        std::string text;
        long long frame;
        std::thread::id thread;
    };
    void OnMessage(const std::string& method, const std::string& arg) override {
        got.push_back({method + "(" + arg + ")", GetEngine().time().frameCount, std::this_thread::get_id()});
    }
    std::vector<Got> got;
};

class MessageInbox : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        receiver = &engine->SceneRoot().CreateChild("ZorMoxaAdMananger").AddComponent<Receiver>();
        Frames(1);
    }
    Receiver* receiver = nullptr;
};

TEST_F(MessageInbox, AMessageFromAWorkerArrivesNextFrameOnTheMainThreadInOrder) {
    std::thread worker([this] {
        engine->PostMessage("ZorMoxaAdMananger", "OnAdMessage", "1");
        engine->PostMessage("ZorMoxaAdMananger", "OnAdMessage", "2");
        engine->PostMessage("nobody", "OnAdMessage", "3");
    });
    worker.join();
    EXPECT_TRUE(receiver->got.empty());  // nothing before the frame

    const long long frame = engine->time().frameCount + 1;
    Frames(1);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[0].text, "OnAdMessage(1)");
    EXPECT_EQ(receiver->got[1].text, "OnAdMessage(2)");
    for (const auto& g : receiver->got) {
        EXPECT_EQ(g.frame, frame);
        EXPECT_EQ(g.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(engine->log().Contains("message for unknown object nobody"));
    Frames(1);
    EXPECT_EQ(receiver->got.size(), 2u);  // delivered once
}

TEST_F(MessageInbox, SendMessageOnTheMainThreadStaysImmediate) {
    engine->SendMessage("ZorMoxaAdMananger", "now", "x");
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].text, "now(x)");
}

TEST_F(MessageInbox, ConcurrentPostersLoseNothingAndKeepTheirOwnOrder) {
    constexpr int kThreads = 6;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                engine->PostMessage("ZorMoxaAdMananger", std::to_string(t), std::to_string(i));
        });
    }
    // Frames run while the posters post: each message arrives in some frame.
    for (int f = 0; f < 20; ++f) Frames(1);
    for (auto& p : posters) p.join();
    Frames(1);

    ASSERT_EQ(receiver->got.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& g : receiver->got) {
        const auto open = g.text.find('(');
        const auto t = static_cast<std::size_t>(std::stoi(g.text.substr(0, open)));
        const int i = std::stoi(g.text.substr(open + 1));
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
        EXPECT_EQ(g.thread, std::this_thread::get_id());
    }
}

// Passes every message on through the inbox.
class Relay : public platform::ComponentT<Relay> {
public:
    void OnMessage(const std::string& method, const std::string& arg) override {
        GetEngine().PostMessage("ZorMoxaAdMananger", method, arg);
    }
};

TEST_F(MessageInbox, AMessagePostedWhileDeliveringWaitsForTheNextFrame) {
    engine->SceneRoot().CreateChild("relay").AddComponent<Relay>();
    engine->PostMessage("relay", "passed", "on");
    Frames(1);
    EXPECT_TRUE(receiver->got.empty());
    Frames(1);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].text, "passed(on)");
}

}  // namespace
