#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Service.h"
#include "support/EngineFixture.h"
#include "ui/Toast.h"

namespace {

using platform::Node;
using platform::ServicePolicy;

// What a service copy's hooks saw; kept outside it, as it may be gone.
struct Seen {
    int awakes = 0, starts = 0, updates = 0, destroys = 0;
};

template <class Derived, ServicePolicy Policy>
class Counting : public platform::Service<Derived, Policy> {
public:
    explicit Counting(Seen* s = nullptr) : seen(s) {}
    void Awake() override { Count(&Seen::awakes); }
    void Start() override { Count(&Seen::starts); }
    void Update() override { Count(&Seen::updates); }
    void OnDestroy() override { Count(&Seen::destroys); }
    void Count(int Seen::*what) {
        if (seen != nullptr) ++(seen->*what);
    }
    Seen* seen;
};

class Newest : public Counting<Newest, ServicePolicy::NewestWins> {
public:
    using Counting::Counting;
};
class First : public Counting<First, ServicePolicy::FirstWins> {
public:
    using Counting::Counting;
};

class Services : public testsupport::EngineTest {
protected:
    template <class T>
    T& Make(const std::string& name, Seen* seen = nullptr) {
        auto node = std::make_unique<Node>(name);
        auto& service = node->AddComponent<T>(seen);
        engine->SceneRoot().AddChild(std::move(node));
        return service;
    }
};

TEST_F(Services, TheNewestWinsAndDestroyingClearsTheRegistration) {
    Seen seenFirst;
    Newest& first = Make<Newest>("first", &seenFirst);
    EXPECT_EQ(Newest::instance, &first);
    Newest& second = Make<Newest>("second");
    EXPECT_EQ(Newest::instance, &second);
    Frames(1);
    EXPECT_EQ(seenFirst.starts, 1);  // the replaced copy plays on

    engine->Destroy(first.GetNode());
    Frames(1);
    EXPECT_EQ(Newest::instance, &second);
    engine->Destroy(second.GetNode());
    Frames(1);
    EXPECT_EQ(Newest::instance, nullptr);
}

TEST_F(Services, ALaterCopyOfAFirstWinsServiceDestroysItselfUnwoken) {
    Seen seenFirst, seenSecond;
    First& first = Make<First>("first", &seenFirst);
    Make<First>("second", &seenSecond);
    EXPECT_EQ(First::instance, &first);
    Frames(2);
    EXPECT_EQ(engine->FindNode("second"), nullptr);
    EXPECT_EQ(First::instance, &first);
    EXPECT_EQ(seenFirst.awakes, 1);
    EXPECT_GT(seenFirst.updates, 0);
    // The copy that gave way saw none of its hooks, not even OnDestroy.
    EXPECT_EQ(seenSecond.awakes + seenSecond.starts + seenSecond.updates + seenSecond.destroys, 0);

    engine->Destroy(first.GetNode());
    Frames(1);
    EXPECT_EQ(seenFirst.destroys, 1);
    EXPECT_EQ(First::instance, nullptr);
    // With none registered, the next copy serves.
    First& third = Make<First>("third");
    EXPECT_EQ(First::instance, &third);
}

TEST_F(Services, ACopyThatNeverWokeLeavesTheRegistrationAlone) {
    Newest& registered = Make<Newest>("registered");
    // A detached copy, as a template copy is before it is attached, dropped unused.
    registered.GetNode().Clone().reset();
    EXPECT_EQ(Newest::instance, &registered);
}

TEST_F(Services, ASecondToastGivesWay) {
    auto makeToast = [this](const std::string& name) -> Toast& {
        Node& node = engine->SceneRoot().CreateChild(name);
        node.SetActive(false);
        auto& toast = node.AddComponent<Toast>();
        toast.messageTransform = &node.CreateChild("text");
        toast.backgroundTransform = &node.CreateChild("background");
        node.SetActive(true);
        return toast;
    };
    Toast& first = makeToast("toastA");
    makeToast("toastB");
    Frames(1);
    EXPECT_EQ(Toast::instance, &first);
    EXPECT_EQ(engine->FindNode("toastB"), nullptr);
    EXPECT_NE(engine->FindNode("toastA"), nullptr);
}

}  // namespace
