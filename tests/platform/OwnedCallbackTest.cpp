#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorGlobal.h"
#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"
#include "platform/OwnedCallback.h"
#include "support/EngineFixture.h"

namespace {

using platform::Node;
using Answer = platform::OwnedCallback<void(const std::string&)>;

// Stands in for a scheduler that answers a second after it was asked, as an
// ad channel does; it lives with the persistent objects.
class LateAnswerer : public platform::ComponentT<LateAnswerer> {
public:
    void Ask(Answer answer) {
        GetEngine().Schedule(*this, 1.0, [answer = std::move(answer)] { answer("granted"); });
    }
};

// A screen's component that asks when it starts.
class Asker : public platform::ComponentT<Asker> {
public:
    explicit Asker(std::vector<std::string>* heard = nullptr) : heard_(heard) {}
    void Start() override {
        auto* answerer = GetEngine().FindNode("answerer")->GetComponent<LateAnswerer>();
        answerer->Ask(Answer(*this, &Asker::OnAnswer));
    }
    void OnAnswer(const std::string& what) { heard_->push_back(what); }

private:
    std::vector<std::string>* heard_;
};

class OwnedCallbacks : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->PersistentRoot().CreateChild("answerer").AddComponent<LateAnswerer>();
        engine->RegisterScene(
            0, [this](platform::Engine&, Node& root) { root.CreateChild("asker").AddComponent<Asker>(&heard); });
        engine->RegisterScene(1, [](platform::Engine&, Node& root) { root.CreateChild("elsewhere"); });
        engine->LoadScene(0);
        Frames(1);
    }
    std::vector<std::string> heard;
};

TEST_F(OwnedCallbacks, AnAnswerReachesAScreenThatIsStillThere) {
    Seconds(1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"granted"}));
}

TEST_F(OwnedCallbacks, AnAnswerForAnUnloadedScreenNeverRuns) {
    engine->LoadScene(1);
    Seconds(1.5);
    ASSERT_EQ(engine->CurrentScene(), 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(OwnedCallbacks, AnEmptyOrOrphanedCallbackIsFalse) {
    Answer none = nullptr;
    EXPECT_FALSE(none);
    none("ignored");  // does nothing

    auto node = std::make_unique<Node>("owner");
    auto& asker = node->AddComponent<Asker>(&heard);
    const Answer owned(asker, &Asker::OnAnswer);
    EXPECT_TRUE(owned);
    EXPECT_EQ(owned.Owner(), &asker);
    node.reset();
    EXPECT_FALSE(owned);
    owned("late");
    EXPECT_TRUE(heard.empty());
}

// A component that only owns.
class Screen : public platform::ComponentT<Screen> {};

// The ad layer's answers follow the same rule.
class AdAnswers : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZorInit::AdManageInit(*engine);
        owner = &engine->SceneRoot().CreateChild("screen").AddComponent<Screen>();
    }
    // The chained request of the end of a game: "pat" once "nat" is granted.
    void RequestChain() {
        ZorGlobal::StartAds().CallAds(
            "nat", ZorResolve::Callback(owner, [] { ZorGlobal::StartAds().CallAds("pat", nullptr, nullptr); }),
            nullptr);
    }
    Screen* owner = nullptr;
};

TEST_F(AdAnswers, AGrantedRequestAnswersItsLiveOwner) {
    RequestChain();
    EXPECT_EQ(ZorMoxaAdManager::instance->TakeRequests(), (std::vector<std::string>{"nat", "pat"}));
}

TEST_F(AdAnswers, AnAnswerForADestroyedOwnerIsDropped) {
    const ZorResolve::Callback callback(owner, [] { ZorGlobal::StartAds().CallAds("pat", nullptr, nullptr); });
    engine->Destroy(owner->GetNode());
    Frames(1);
    // The scheduler answers after the screen is gone.
    ZorMoxaAdManager::instance->ShowAD("nat", callback);
    EXPECT_EQ(ZorMoxaAdManager::instance->TakeRequests(), (std::vector<std::string>{"nat"}));
}

}  // namespace
