/*
 * Drives an engine by hand, frame by frame, and checks what comes out: tasks, component calls,
 * scene loads, pointer events, layout, node activity and stored prefs. Small components and button
 * handlers append short strings to a vector, and a test compares the whole vector, so both a
 * missing call and a wrong order show up. The usual path is to build a node, add it to the scene
 * root, run frames, then read the journal or a counter. Many tests clear the journal halfway, so
 * that only what follows is compared.
 */
#include "platform/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Bootstrap.h"
#include "platform/Button.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Timer.h"
#include "support/EngineFixture.h"

using platform::Node;

namespace {

// Records the engine's calls into a shared journal.
class Probe : public platform::ComponentT<Probe> {
public:
    // A null journal is allowed: Note then records nothing, while the counters still work. The
    // fixed step test relies on this.
    explicit Probe(std::vector<std::string>* j = nullptr, std::string tag = "p") : journal(j), name(std::move(tag)) {}
    void Awake() override {
        Note("awake");
        // Taken at wake time, because target can be set after the component is added. It tells
        // whether the field was already filled when Awake ran, which a later look at target could
        // not.
        sawTarget = target != nullptr;
    }
    void Start() override { Note("start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    // Sends the copied pointer through the map made for the copy. Without this a copied probe
    // would keep pointing at the node inside the original.
    void Remap(const platform::CloneMap& m) override { target = m.Map(target); }

    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(name + ":" + what);
    }

    // Borrowed from the test, so the vector has to outlive every call that notes something.
    std::vector<std::string>* journal;
    std::string name;
    Node* target = nullptr;
    bool sawTarget = false;
    int updates = 0;
    int fixedSteps = 0;
};

// Writes its tag into a journal every frame: a class between a component and Component.
class Ticking : public platform::Component {
public:
    Ticking(std::vector<std::string>* j, std::string tag) : journal(j), name(std::move(tag)) {}
    // Unlike Probe there is no null check here, so a journal must be given.
    void Update() override { journal->push_back(name); }
    std::vector<std::string>* journal;
    std::string name;
};

// Has Update through Ticking, with no declaration of its own.
class InheritsUpdate : public platform::ComponentT<InheritsUpdate, Ticking> {
public:
    using ComponentT::ComponentT;
};

// AddProbe uses one tag as both node name and journal prefix, so a test can look a probe up with
// FindNode and recognise its entries in the journal.
class EngineCore : public testsupport::EngineTest {
protected:
    // Without a parent the probe goes under the scene root. The node is complete before it joins
    // the tree, so Awake runs with the component already in place.
    Probe& AddProbe(const std::string& tag, Node* parent = nullptr) {
        auto node = std::make_unique<Node>(tag);
        auto& p = node->AddComponent<Probe>(&journal, tag);
        (parent != nullptr ? *parent : engine->SceneRoot()).AddChild(std::move(node));
        // Still valid after the move above: the unique_ptr changes hands, but the node it points
        // to stays where it is on the heap.
        return p;
    }
    std::vector<std::string> journal;
};

TEST_F(EngineCore, TasksDueInTheSameFrameRunInStartOrder) {
    Probe& owner = AddProbe("owner");
    std::vector<int> order;
    // Started in this order with waits that all fall due in one frame.
    Timer::Schedule(owner, 0.10, [&] { order.push_back(1); });
    // The waits get shorter as the start order goes on, so running by due time would give 3, 2, 1.
    // The single frame of 0.2 passes all three, and the expected order is that of starting.
    Timer::Schedule(owner, 0.09, [&] { order.push_back(2); });
    Timer::Schedule(owner, 0.05, [&] { order.push_back(3); });
    Frames(1, 0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineCore, ZeroWaitRunsNoEarlierThanTheNextFrame) {
    Probe& owner = AddProbe("owner");
    int runs = 0;
    long long ranAt = -1;
    Timer::Schedule(owner, 0.0, [&] {
        ++runs;
        ranAt = engine->time().frameCount;
        // A task started by a task waits for a later frame too.
        Timer::Schedule(owner, 0.0, [&] { ++runs; });
    });
    // Read before the frame runs. The task sees this count plus one, so the counter has already
    // moved on when tasks run.
    const long long startFrame = engine->time().frameCount;
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranAt, startFrame + 1);
    // The inner task was started during the previous frame with no wait at all, yet runs was still
    // 1 then. It takes this second frame to bring it to 2.
    Frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(EngineCore, TimeScaleZeroFreezesWaitsAndUnscaledOnesGoOn) {
    Probe& owner = AddProbe("owner");
    bool scaled = false, unscaled = false;
    engine->Schedule(owner, 0.5, [&] { scaled = true; });
    // The last argument makes the wait ignore timeScale, so this task comes due in real time while
    // the one above stands still.
    engine->Schedule(
        owner, 0.5, [&] { unscaled = true; }, true);
    // Set after both tasks were scheduled: the scale counts as time passes and is not fixed when a
    // wait begins.
    engine->time().timeScale = 0.0f;
    Seconds(2.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    engine->time().timeScale = 1.0f;
    // The two frozen seconds added nothing to the scaled wait. It stands at 0.45 of 0.5 here, and
    // the next 0.1 carries it past the end.
    Seconds(0.45);
    EXPECT_FALSE(scaled);
    Seconds(0.1);
    EXPECT_TRUE(scaled);
}

TEST_F(EngineCore, TasksDieWithTheirOwnerAndCanBeCancelled) {
    Probe& owner = AddProbe("owner");
    Probe& other = AddProbe("other");
    int ran = 0;
    Timer::Schedule(owner, 0.1, [&] { ++ran; });
    // Adds 10 where the other task adds 1, so a wrong total tells which of them ran: 1 for the
    // destroyed owner's, 10 for the cancelled one.
    const auto id = Timer::Schedule(other, 0.1, [&] { ran += 10; });
    engine->Cancel(id);
    EXPECT_FALSE(engine->IsScheduled(id));
    engine->Destroy(owner.GetNode());
    Seconds(1.0);
    EXPECT_EQ(ran, 0);
}

TEST_F(EngineCore, FixedStepsAccumulateScaledTime) {
    struct Case {
        double dt;
        int frames;
        float scale;
        int steps;
    };
    // The expected steps are frames times dt times scale, divided by a step of 0.02 s. Four frames
    // of 0.05 make 0.2 s and so 10 steps; at half speed, sixty frames of 1/60 make 0.5 s and so
    // 25.
    const Case cases[] = {
        {1.0 / 60, 60, 1.0f, 50},  // 1 s of 60 fps frames
        {0.05, 4, 1.0f, 10},       // 2.5 steps per frame
        {0.01, 10, 1.0f, 5},       // a step every other frame
        {1.0 / 60, 60, 0.5f, 25},  // half speed
        {1.0 / 60, 60, 0.0f, 0},   // frozen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale);
        // A new engine for each case, so no part of a step left over from one case is carried into
        // the next.
        auto e = testsupport::MakeTestEngine({});
        auto node = std::make_unique<Node>("n");
        auto& p = node->AddComponent<Probe>();
        e->SceneRoot().AddChild(std::move(node));
        // A step of zero length lets the probe start without adding any time to the fixed step
        // count.
        e->Step(0.0);  // start it
        e->time().timeScale = c.scale;
        for (int i = 0; i < c.frames; ++i) e->Step(c.dt);
        EXPECT_EQ(p.fixedSteps, c.steps);
    }
}

TEST_F(EngineCore, AwakeSeesWiredFieldsAndStartPrecedesFirstUpdate) {
    auto node = std::make_unique<Node>("a");
    Node& child = node->CreateChild("child");
    auto& p = node->AddComponent<Probe>(&journal, "a");
    // Set after AddComponent but before the node joins the scene. Awake comes with AddChild, which
    // is why it finds the field filled.
    p.target = &child;
    engine->SceneRoot().AddChild(std::move(node));
    EXPECT_TRUE(p.sawTarget);
    EXPECT_EQ(p.updates, 0);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:start"}));
    EXPECT_EQ(p.updates, 1);
}

TEST_F(EngineCore, FrameHooksRunInCreationOrderThroughCopiesAndDestroys) {
    std::vector<std::string> order;
    // Returns the node in the tree. InheritsUpdate has no Update of its own, so an entry in order
    // proves that the engine also finds an Update inherited from a class in between.
    auto add = [&](const std::string& tag) -> Node& {
        auto node = std::make_unique<Node>(tag);
        node->AddComponent<InheritsUpdate>(&order, tag);
        node->AddComponent<platform::Image>();  // nothing to do each frame
        return engine->SceneRoot().AddChild(std::move(node));
    };
    Node& a = add("a");
    Node& b = add("b");
    add("c");
    Node& copy = engine->Instantiate(b, &engine->SceneRoot());
    // The copy carries over the name "b". Renaming it tells its entries from those of the
    // original.
    copy.GetComponent<InheritsUpdate>()->name = "b2";
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "b2"}));

    // Each destroy takes effect at the end of its frame; those after it keep their places.
    engine->Destroy(a);
    // The node destroyed above may still update during this frame, so order is cleared only
    // afterwards and the next frame is the one compared.
    Frames(1);
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "b2"}));
    engine->Destroy(copy);
    Frames(1);
    // Added once the copy is gone. It comes after "c", so a place freed by a destroy does not
    // upset the order of those left.
    add("d");
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(EngineCore, InactiveSubtreesSleepUntilActivated) {
    auto node = std::make_unique<Node>("parent");
    node->SetActive(false);
    // Kept because node is moved into the scene below and is null from then on.
    Node& raw = *node;
    auto& p = node->CreateChild("child").AddComponent<Probe>(&journal, "c");
    engine->SceneRoot().AddChild(std::move(node));
    Frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p.updates, 0);
    raw.SetActive(true);
    // Waking happens inside SetActive, before any frame. The three earlier frames left no trace,
    // neither awake nor start.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake"}));
    Frames(2);
    EXPECT_EQ(p.updates, 2);
    raw.SetActive(false);
    Frames(2);
    EXPECT_EQ(p.updates, 2);
}

TEST_F(EngineCore, AComponentMovedUnderASwitchedOffNodeStopsUpdating) {
    Probe& p = AddProbe("mover");
    Node& off = engine->SceneRoot().CreateChild("off");
    off.SetActive(false);
    Frames(2);
    EXPECT_EQ(p.updates, 2);
    // Only the parent changes here; the moved node's own switch stays on. Updates stop because of
    // the ancestor, and the count stays at 2.
    p.GetNode().SetParent(off);
    Frames(2);
    EXPECT_EQ(p.updates, 2);
    // Back under a switched-on parent the same component goes on counting, from 2 to 3, in the
    // next frame.
    p.GetNode().SetParent(engine->SceneRoot());
    Frames(1);
    EXPECT_EQ(p.updates, 3);
}

TEST_F(EngineCore, CopiesOfATemplateAreIndependent) {
    auto tmpl = std::make_unique<Node>("tmpl");
    // Switched off before it enters the scene, so the template's own probe never wakes and any
    // entry in the journal comes from a copy.
    tmpl->SetActive(false);
    Node& inner = tmpl->CreateChild("inner");
    inner.SetAnchoredPosition({3, 4});
    auto& p = tmpl->AddComponent<Probe>(&journal, "t");
    p.target = &inner;
    Node outside("outside");
    Node& holder = engine->SceneRoot().CreateChild("holder");
    Node& tmplRef = holder.AddChild(std::move(tmpl));

    Node& copy = engine->Instantiate(tmplRef, &holder);
    // A copy takes over the off switch of its template, so it has to be turned on before its probe
    // wakes.
    copy.SetActive(true);
    auto* cp = copy.GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cp, &p);
    // The reference into the template now points into the copy.
    EXPECT_EQ(cp->target, copy.Find("inner"));
    EXPECT_NE(cp->target, &inner);
    // Changes the copy in depth and by name, so that the checks below would catch a child or a
    // field shared with the template.
    cp->target->SetAnchoredPosition({9, 9});
    copy.SetName("copy");
    EXPECT_EQ(inner.Layout().anchoredPosition, (platform::Vec2{3, 4}));
    EXPECT_EQ(tmplRef.Name(), "tmpl");
    EXPECT_FALSE(tmplRef.ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"t:awake"}));  // only the active copy woke

    // A second copy is independent of the first.
    Node& copy2 = engine->Instantiate(tmplRef, &holder);
    // Taken after the first copy was moved to {9, 9}; it still gets {3, 4}, the template's own
    // value.
    EXPECT_EQ(copy2.Find("inner")->Layout().anchoredPosition, (platform::Vec2{3, 4}));
}

TEST_F(EngineCore, SceneLoadIsAppliedAtTheNextFrameAndKeepsPersistentObjects) {
    std::vector<int> loaded;
    engine->onSceneLoaded.Add([&](int i) { loaded.push_back(i); });
    engine->RegisterScene(
        0, [this](platform::Engine&, Node& root) { root.CreateChild("zero").AddComponent<Probe>(&journal, "zero"); });
    engine->RegisterScene(
        1, [this](platform::Engine&, Node& root) { root.CreateChild("one").AddComponent<Probe>(&journal, "one"); });
    Probe& keeper = AddProbe("keeper");
    engine->DontDestroyOnLoad(keeper.GetNode());
    engine->LoadScene(0);
    // LoadScene only leaves a request. The builder has not run yet, so its node cannot be found
    // until a frame has passed.
    EXPECT_EQ(engine->FindNode("zero"), nullptr);
    Frames(1);
    ASSERT_NE(engine->FindNode("zero"), nullptr);
    engine->LoadScene(1);
    Frames(1);
    EXPECT_EQ(engine->FindNode("zero"), nullptr);
    EXPECT_NE(engine->FindNode("one"), nullptr);
    EXPECT_NE(engine->FindNode("keeper"), nullptr);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine->CurrentScene(), 1);
    // The load is applied before starts are handed out: zero wakes ahead of keeper's start in the
    // same frame. In the second load the old scene is destroyed before the new one is built, and
    // keeper has no destroy entry.
    const std::vector<std::string> expected = {"keeper:awake", "zero:awake", "keeper:start", "zero:start",
                                               "zero:destroy", "one:awake",  "one:start"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineCore, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe& parent = AddProbe("parent");
    Probe& child = AddProbe("child", &parent.GetNode());
    Frames(1);
    journal.clear();
    // The child is destroyed both by this request and along with its parent, asked for next. The
    // journal shows it once, and after the parent, although it was asked for first.
    engine->Destroy(child.GetNode());
    engine->Destroy(parent.GetNode());
    EXPECT_NE(engine->FindNode("child"), nullptr);
    Frames(1);
    EXPECT_EQ(engine->FindNode("child"), nullptr);
    EXPECT_EQ(engine->FindNode("parent"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:destroy", "child:destroy"}));
}

TEST_F(EngineCore, ApplicationPauseReachesEveryComponent) {
    AddProbe("a");
    // Lets the probe wake and start, so that clearing the journal leaves only the pause calls to
    // compare.
    Frames(1);
    journal.clear();
    engine->SetPaused(true);
    engine->SetPaused(false);
    // No frame runs between the two calls, so the components hear of a pause from within SetPaused
    // itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:pause", "a:resume"}));
}

// Receives messages delivered by object name.
class Listener : public platform::ComponentT<Listener> {
public:
    void OnMessage(const std::string& method, const std::string& arg) override {
        got.push_back(method + "(" + arg + ")");
    }
    std::vector<std::string> got;
};

TEST_F(EngineCore, MessagesReachTheNamedObject) {
    // Delivery goes by node name, so the name here and the one given to SendMessage must match
    // exactly.
    Node& n = engine->SceneRoot().CreateChild("ZorMoxaAdMananger");
    auto& l = n.AddComponent<Listener>();
    engine->SendMessage("ZorMoxaAdMananger", "OnAdMessage", R"({"type":1})");
    engine->SendMessage("nobody", "OnAdMessage", "x");
    // The argument arrives as the plain text that was sent, with its quotes and braces untouched.
    EXPECT_EQ(l.got, (std::vector<std::string>{R"(OnAdMessage({"type":1}))"}));
    EXPECT_TRUE(engine->log().Contains("message for unknown object nobody"));
}

class PointerRouting : public testsupport::EngineTest {
protected:
    // Places a button of 100 by 50 with its corner at pos: one at {10, 10} spans x from 10 to 110
    // and y from 10 to 60. The handlers keep their own copy of name, since they run long after
    // this call has returned.
    platform::Button& MakeButton(const std::string& name, platform::Vec2 pos) {
        Node& n = engine->SceneRoot().CreateChild(name);
        n.Place({0, 0}, pos, {100, 50}, {0, 0});
        n.AddComponent<platform::Image>();
        auto& b = n.AddComponent<platform::Button>();
        b.onPress.Add([this, name] { events.push_back(name + ":press"); });
        b.onRelease.Add([this, name] { events.push_back(name + ":release"); });
        b.onClick.Add([this, name] { events.push_back(name + ":click"); });
        return b;
    }
    // Press and release fall in separate frames, so each is handled before the other is queued.
    void Tap(platform::Vec2 down, platform::Vec2 up) {
        engine->input().QueuePointer(down, true);
        Frames(1);
        engine->input().QueuePointer(up, false);
        Frames(1);
    }
    std::vector<std::string> events;
};

TEST_F(PointerRouting, PressReleaseAndClickOnTheSameButton) {
    MakeButton("b", {10, 10});
    // The pointer slips by 10 between press and release but stays within the button, so the click
    // still counts.
    Tap({50, 30}, {60, 30});
    EXPECT_EQ(events, (std::vector<std::string>{"b:press", "b:release", "b:click"}));
}

TEST_F(PointerRouting, ReleasingElsewhereIsNoClick) {
    MakeButton("b", {10, 10});
    // The button that took the press also gets the release, though it happens at a point outside
    // it. Only the click depends on where the pointer ends.
    Tap({50, 30}, {400, 400});
    EXPECT_EQ(events, (std::vector<std::string>{"b:press", "b:release"}));
}

TEST_F(PointerRouting, TopmostNodeTakesTheHitAndGroupsCanBlock) {
    MakeButton("under", {10, 10});
    platform::Button& over = MakeButton("over", {10, 10});
    // Both buttons cover the same area, and the one added later lies on top.
    EXPECT_EQ(engine->RayCast({20, 20}), &over.GetNode());
    over.GetNode().AddComponent<platform::Group>().interactable = false;
    Tap({20, 20}, {20, 20});
    EXPECT_TRUE(events.empty());  // the top button swallows the hit but may not act
    // A switched-off node is passed over by the hit test, so the same tap now reaches the button
    // below.
    over.GetNode().SetActive(false);
    Tap({20, 20}, {20, 20});
    EXPECT_EQ(events, (std::vector<std::string>{"under:press", "under:release", "under:click"}));
}

// Each pointer holds its own press: one finger can hold a control while
// another presses, releases or misses a second one.
TEST_F(PointerRouting, EachPointerHoldsItsOwnPress) {
    struct Step {
        int pointer;
        bool down;
        platform::Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    // The first point lies in the button spanning x 10 to 110, the second in the one spanning 210
    // to 310, and the third in neither.
    const platform::Vec2 a{50, 30}, b{250, 30}, nowhere{400, 400};
    const Case cases[] = {
        {"a second finger taps b while the first holds a",
         {{1, true, a}, {2, true, b}, {2, false, b}, {1, false, a}},
         {"a:press", "b:press", "b:release", "b:click", "a:release", "a:click"}},
        {"the first finger lets go first",
         {{1, true, a}, {2, true, b}, {1, false, a}, {2, false, b}},
         {"a:press", "b:press", "a:release", "a:click", "b:release", "b:click"}},
        {"a finger that slides off b releases b alone",
         {{1, true, a}, {2, true, b}, {2, false, nowhere}, {1, false, a}},
         {"a:press", "b:press", "b:release", "a:release", "a:click"}},
        {"a second finger on the held control does nothing to it",
         {{1, true, a}, {2, true, a}, {2, false, a}, {1, false, a}},
         {"a:press", "a:release", "a:click"}},
        {"another finger's release is not the holder's",
         {{1, true, a}, {2, false, a}},
         {"a:press"}},
        {"a pointer pressed again without its release lets go with no click",
         {{1, true, a}, {1, true, b}, {1, false, b}},
         {"a:press", "a:release", "b:press", "b:release", "b:click"}},
    };
    MakeButton("a", {10, 10});
    MakeButton("b", {210, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const Step& s : c.steps) {
            engine->input().QueuePointer(s.at, s.down, s.pointer);
            // One frame per step, so the events come in the order of the steps.
            Frames(1);
        }
        EXPECT_EQ(events, c.events);
        // Whatever the case left held goes, so the next starts with nothing pressed.
        for (int pointer : {1, 2}) engine->input().QueuePointer(nowhere, false, pointer);
        // The releases queued above need a frame to be handled. Any events they cause are cleared
        // at the start of the next case.
        Frames(1);
    }
}

TEST_F(PointerRouting, TwoFingersInOneFrameEachPressTheirControl) {
    platform::Button& a = MakeButton("a", {10, 10});
    platform::Button& b = MakeButton("b", {210, 10});
    engine->input().QueuePointer({50, 30}, true, 1);
    engine->input().QueuePointer({250, 30}, true, 2);
    Frames(1);
    EXPECT_TRUE(a.IsPressed());
    EXPECT_TRUE(b.IsPressed());
    // Asks about the pointers as a whole: it is true while a finger is down, and false below once
    // both are up.
    EXPECT_TRUE(engine->input().PointerHeld());
    // A held control that goes away takes its finger's press with it, and leaves the other's.
    engine->Destroy(a.GetNode());
    // The destroy is carried out in this frame, before finger 1 is lifted. Its release then finds
    // no control to go to, so the events hold no "a:release".
    Frames(1);
    engine->input().QueuePointer({50, 30}, false, 1);
    engine->input().QueuePointer({250, 30}, false, 2);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a:press", "b:press", "b:release", "b:click"}));
    EXPECT_FALSE(engine->input().PointerHeld());
}

TEST(PointerIds, FingersTakeTheLowestFreeIdAndGiveItBack) {
    platform::PointerIds ids;
    EXPECT_EQ(ids.Down(9001), 1);
    EXPECT_EQ(ids.Down(-5), 2);
    EXPECT_EQ(ids.Down(9001), 1);  // a lost release: the same finger keeps its id
    EXPECT_EQ(ids.Up(9001), 1);
    // 9001 has given back 1 while -5 still holds 2, so the lowest free id is 1 again.
    EXPECT_EQ(ids.Down(77), 1);
    EXPECT_EQ(ids.Up(-5), 2);
    EXPECT_EQ(ids.Up(12345), 2);  // never seen down: a free id, held by nobody
    EXPECT_EQ(ids.Up(77), 1);
    // Releases lost for good never exhaust the ids: the oldest finger goes.
    for (long long f = 100; f < 200; ++f) EXPECT_LE(ids.Down(f), 10);
}

TEST_F(PointerRouting, ATouchInANewObjectsFirstFrameFindsItStarted) {
    platform::Button& b = MakeButton("fresh", {10, 10});
    // Added to a node already in the scene, so the probe is awake but not started when the press
    // is queued. The check passes only if the frame starts new components before it handles
    // pointers.
    auto& probe = b.GetNode().AddComponent<Probe>();
    bool startedAtPress = false;
    b.onPress.Add([&] { startedAtPress = probe.HasStarted(); });
    engine->input().QueuePointer({20, 20}, true);
    Frames(1);
    EXPECT_TRUE(startedAtPress);
}

TEST(NodeLayout, AnchorsPivotAndScaleCompose) {
    Node root("root");
    root.Stretch();
    Node& panel = root.CreateChild("panel");
    panel.Place({0, 0}, {100, 200}, {200, 100}, {0, 0});
    panel.SetScale({0.5f, 0.5f});
    Node& cell = panel.CreateChild("cell");
    cell.Place({0, 0}, {40, 80}, {40, 40}, {0, 0});
    // The panel's scale applies to the cell's offset and size alike: x is 100 + 40 * 0.5 = 120, y
    // is 200 + 80 * 0.5 = 240, and each side is 40 * 0.5 = 20.
    const platform::Rect r = cell.WorldRect();
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.y, 240);
    EXPECT_FLOAT_EQ(r.w, 20);
    EXPECT_FLOAT_EQ(r.h, 20);
    Node& fill = panel.CreateChild("fill");
    fill.Stretch();
    // A stretched child takes the panel's full 200 by 100, which the scale halves to 100 by 50.
    // The corner stays put because the panel's pivot is at {0, 0}.
    EXPECT_EQ(fill.WorldRect(), (platform::Rect{100, 200, 100, 50}));
}

// Whether a node and all its ancestors are switched on, climbing the tree.
bool ActiveUpTheTree(const Node& n) {
    // Works from the nodes' own switches alone, which gives an answer independent of the activity
    // the tree keeps and so something to check it against.
    for (const Node* p = &n; p != nullptr; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

// Checks the node and then everything below it, so a kept value that went stale deep down is
// reported with the node's name and the step that caused it.
void ExpectKeptActivityRight(const Node& root, const std::string& step) {
    EXPECT_EQ(root.ActiveInHierarchy(), ActiveUpTheTree(root)) << root.Name() << " after " << step;
    for (const auto& child : root.Children()) ExpectKeptActivityRight(*child, step);
}

// The activity each node keeps follows every switch and every move in the tree,
// the nodes below included, however deep.
TEST(NodeActivity, KeptActivityFollowsSwitchesAndMoves) {
    Node root("root");
    Node& a = root.CreateChild("a");
    Node& b = a.CreateChild("b");
    b.CreateChild("b1").CreateChild("b2");
    Node& c = root.CreateChild("c");
    c.CreateChild("c1");
    std::unique_ptr<Node> loose;  // a subtree out of the tree between steps
    std::unique_ptr<Node> copy;

    // The steps share one tree and each starts from what the last one left, so their order
    // matters: the subtree detached into loose, for one, is handed back by the next step.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"switching off a node with a subtree", [&] { a.SetActive(false); }},
        {"switching a node off under a switched-off one", [&] { b.SetActive(false); }},
        {"switching the upper one on again", [&] { a.SetActive(true); }},
        {"switching the lower one on again", [&] { b.SetActive(true); }},
        {"moving a subtree under a switched-off node",
         [&] {
             c.SetActive(false);
             b.SetParent(c);
         }},
        {"taking the subtree out of the tree", [&] { loose = b.DetachFromParent(); }},
        {"adding it back under a switched-on node", [&] { root.AddChild(std::move(loose)); }},
        {"adding a subtree built with a node off into a switched-off node",
         [&] {
             auto built = std::make_unique<Node>("built");
             built->CreateChild("off").SetActive(false);
             built->Find("off")->CreateChild("under-off");
             built->CreateChild("on");
             c.AddChild(std::move(built));
         }},
        {"switching on the node it went into", [&] { c.SetActive(true); }},
        {"copying a subtree from under a switched-off node",
         [&] {
             c.SetActive(false);
             copy = c.Find("built")->Clone();
             // Checked before it has a parent: the copy is active on its own, although the
             // original sits under a node that is off.
             ExpectKeptActivityRight(*copy, "the copy, on its own");
             root.AddChild(std::move(copy));
         }},
        {"copying a switched-off subtree into a switched-on node", [&] { a.AddChild(c.Clone()); }},
        {"a setter that changes nothing", [&] { c.SetActive(false); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        ExpectKeptActivityRight(root, name);
    }
    // The steps did reach both answers deep down.
    EXPECT_FALSE(root.Find("under-off")->ActiveInHierarchy());
    // Its subtree was switched, moved and detached, and ended under the root with every node on.
    // The node checked above sits below one that was never switched on again.
    EXPECT_TRUE(root.Find("b2")->ActiveInHierarchy());
}

}  // namespace

namespace {

// What a frame stores is on the device when the frame ends, whoever stored it:
// a process killed on the next frame loses nothing.
TEST(EnginePrefs, WhatAFrameStoresIsOnTheDeviceWhenItEnds) {
    testsupport::TempDir dir;
    platform::BootOptions opts;
    opts.echoLog = false;
    opts.seed = 1;
    opts.prefsDir = dir.Path();
    auto engine = std::make_unique<platform::Engine>(platform::MakeServices(opts));
    platform::Prefs& prefs = engine->prefs();
    int writes = 0;
    bool failing = false;
    // Runs before each write and so counts attempts, failed ones included. Returning false makes
    // the write fail.
    prefs.SetBeforeCommit([&](const std::filesystem::path&) {
        ++writes;
        return !failing;
    });
    // A copy of the path, so it can still be read after the engine and its prefs are gone.
    const std::filesystem::path file = prefs.File();
    // Opens the file afresh through a second Prefs, so it sees what was written and not what the
    // engine holds in memory. The answer -1 stands for a key that is not there.
    const auto onDevice = [&file](const std::string& key) {
        platform::Log log(false);
        return platform::Prefs(file, log).GetInt(key, -1);
    };

    prefs.SetInt("high_score", 40);
    EXPECT_EQ(onDevice("high_score"), -1) << "not before the frame ends";
    engine->Step(1.0 / 60.0);
    EXPECT_EQ(onDevice("high_score"), 40);
    EXPECT_EQ(writes, 1);

    // Frames that change nothing, or set what is already stored, write nothing.
    engine->Step(1.0 / 60.0);
    prefs.SetInt("high_score", 40);
    engine->Step(1.0 / 60.0);
    EXPECT_EQ(writes, 1);

    // A failed write is tried again with the next change, not every frame.
    failing = true;
    prefs.SetInt("high_score", 50);
    for (int i = 0; i < 5; ++i) engine->Step(1.0 / 60.0);
    // Five frames with a change waiting made just one attempt, taking the count from 1 to 2, and
    // the file kept its earlier value of 40.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(onDevice("high_score"), 40);
    failing = false;
    prefs.SetInt("high_line", 3);
    engine->Step(1.0 / 60.0);
    EXPECT_EQ(writes, 3);
    // Setting another key brought the retry, and that write carried the value left over from the
    // failed one too.
    EXPECT_EQ(onDevice("high_score"), 50);

    // An application pause and the engine's end write what is left at once.
    prefs.SetInt("coins", 130);
    engine->SetPaused(true);
    EXPECT_EQ(onDevice("coins"), 130);
    prefs.SetInt("coins", 250);
    // Ends the engine and, with it, the object prefs refers to, so prefs must not be used below
    // this line.
    engine.reset();
    EXPECT_EQ(onDevice("coins"), 250);
}

}  // namespace
