// The input stack: key edges offered top first by layer and age, a taken edge
// gone for everything beneath, handlers that leave (destroyed, deleted,
// switched off) while they hold input, and touches covered or passed by the
// drawing order.

#include "platform/InputStack.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "support/EngineFixture.h"

namespace {

using platform::InputLayer;
using platform::Key;
using platform::Node;
using platform::PointerVerdict;

// Takes the keys it is given and writes its name for each; optionally does
// something more when it reacts.
class Taker : public platform::ComponentT<Taker>, public platform::InputHandler {
public:
    Taker(std::vector<std::string>* j, std::string n, InputLayer l, std::vector<Key> k)
        : journal(j), name(std::move(n)), layer(l), keys(std::move(k)) {}
    void Awake() override { input = GetEngine().inputStack().Push(*this, *this, layer); }
    void OnKeys(platform::KeyEdges& edges) override {
        for (Key k : keys) {
            if (!edges.TakeDown(k)) continue;
            journal->push_back(name);
            if (onReact) onReact();
        }
    }

    std::vector<std::string>* journal;
    std::string name;
    InputLayer layer;
    std::vector<Key> keys;
    std::function<void()> onReact;
    platform::InputRegistration input;
};

// Covers everything beneath `GetNode()` while active.
class Cover : public platform::ComponentT<Cover>, public platform::InputHandler {
public:
    void Awake() override { input = GetEngine().inputStack().Push(*this, *this, InputLayer::Offer); }
    PointerVerdict OnPointerDown(const Node* hit) override { return platform::CoverBeneath(GetNode(), hit); }
    platform::InputRegistration input;
};

class InputStackTest : public testsupport::EngineTest {
protected:
    struct Setup {
        const char* name;
        InputLayer layer;
        std::vector<Key> keys;
    };
    // Adds one handler per setup to the scene, in order (each pushed as it wakes).
    std::vector<Taker*> Build(const std::vector<Setup>& setups) {
        std::vector<Taker*> out;
        for (const Setup& s : setups) {
            Node& n = engine->SceneRoot().CreateChild(s.name);
            out.push_back(&n.AddComponent<Taker>(&journal, s.name, s.layer, s.keys));
        }
        Frames(1);
        return out;
    }
    void Press(Key k) {
        engine->input().QueueKey(k, true);
        Frames(1);
        engine->input().QueueKey(k, false);
        Frames(1);
    }
    std::vector<std::string> Reacted() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
    std::vector<std::string> journal;
};

TEST_F(InputStackTest, AKeyGoesToTheTopmostHandlerThatTakesIt) {
    struct Case {
        const char* what;
        std::vector<Setup> stack;  // in push order
        Key key;
        std::vector<std::string> reacted;
    };
    const Case cases[] = {
        {"the screen alone", {{"screen", InputLayer::Screen, {Key::Escape}}}, Key::Escape, {"screen"}},
        {"a dialog over the screen",
         {{"screen", InputLayer::Screen, {Key::Escape}}, {"dialog", InputLayer::Dialog, {Key::Escape}}},
         Key::Escape,
         {"dialog"}},
        {"a dialog pushed before the screen is still on top",
         {{"dialog", InputLayer::Dialog, {Key::Escape}}, {"screen", InputLayer::Screen, {Key::Escape}}},
         Key::Escape,
         {"dialog"}},
        {"an offer between them takes what the dialog leaves",
         {{"screen", InputLayer::Screen, {Key::Escape}},
          {"offer", InputLayer::Offer, {Key::Escape}},
          {"dialog", InputLayer::Dialog, {Key::Return}}},
         Key::Escape,
         {"offer"}},
        {"a key nobody above wants reaches the screen",
         {{"screen", InputLayer::Screen, {Key::Up}}, {"dialog", InputLayer::Dialog, {Key::Escape}}},
         Key::Up,
         {"screen"}},
        {"within a layer the newest is on top",
         {{"first", InputLayer::Screen, {Key::Return}}, {"second", InputLayer::Screen, {Key::Return}}},
         Key::Return,
         {"second"}},
        {"a key nobody takes", {{"screen", InputLayer::Screen, {Key::Escape}}}, Key::Space, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Taker*> made = Build(c.stack);
        Press(c.key);
        EXPECT_EQ(Reacted(), c.reacted);
        for (Taker* t : made) engine->Destroy(t->GetNode());
        Frames(1);
        EXPECT_TRUE(engine->inputStack().Order().empty());
    }
}

TEST_F(InputStackTest, AHandlerLeavingWhileItHoldsInputPassesItOn) {
    std::vector<Taker*> t = Build({{"screen", InputLayer::Screen, {Key::Escape}},
                                   {"offer", InputLayer::Offer, {Key::Escape}},
                                   {"dialog", InputLayer::Dialog, {Key::Return}}});
    Taker& screen = *t[0];
    Taker& offer = *t[1];
    Taker& dialog = *t[2];

    // Switched off: skipped while off, on top again when back.
    offer.GetNode().SetActive(false);
    Press(Key::Escape);
    EXPECT_EQ(Reacted(), std::vector<std::string>{"screen"});
    offer.GetNode().SetActive(true);
    Press(Key::Escape);
    EXPECT_EQ(Reacted(), std::vector<std::string>{"offer"});

    // The dialog's reaction destroys the offer beneath it in the same offer of
    // the same frame: the offer takes nothing more, the screen gets the key.
    dialog.onReact = [this, &offer] { engine->Destroy(offer.GetNode()); };
    engine->input().QueueKey(Key::Return, true);
    engine->input().QueueKey(Key::Escape, true);
    Frames(1);
    EXPECT_EQ(Reacted(), (std::vector<std::string>{"dialog", "screen"}));
    engine->input().QueueKey(Key::Return, false);
    engine->input().QueueKey(Key::Escape, false);
    Frames(1);

    // Destroyed while its registration is kept elsewhere, in the frame it holds
    // the key: it reacts no more, and once it is gone it is never offered input.
    dialog.keys = {Key::Escape};
    dialog.onReact = nullptr;
    const platform::InputRegistration kept = std::move(dialog.input);
    engine->Destroy(dialog.GetNode());
    Press(Key::Escape);
    EXPECT_EQ(Reacted(), std::vector<std::string>{"screen"});
    EXPECT_EQ(engine->inputStack().Order(), std::vector<const platform::InputHandler*>{&screen});
}

// The registration is the handler's place on the stack: dropping it takes the
// handler off at once (also in the middle of an offer, while its owner lives
// on), and one that outlives the stack itself is harmless.
TEST_F(InputStackTest, DroppingARegistrationTakesItsHandlerOff) {
    std::vector<Taker*> t = Build({{"screen", InputLayer::Screen, {Key::Escape}},
                                   {"offer", InputLayer::Offer, {Key::Escape}},
                                   {"dialog", InputLayer::Dialog, {Key::Return}}});
    Taker& offer = *t[1];
    offer.input.Reset();
    EXPECT_FALSE(offer.input.Registered());
    Press(Key::Escape);
    EXPECT_EQ(Reacted(), std::vector<std::string>{"screen"});

    offer.input = engine->inputStack().Push(offer, offer, InputLayer::Offer);
    Press(Key::Escape);
    EXPECT_EQ(Reacted(), std::vector<std::string>{"offer"});

    // Pushed again: the new place replaces the old one, which no longer counts.
    platform::InputRegistration again = engine->inputStack().Push(offer, offer, InputLayer::Offer);
    EXPECT_FALSE(offer.input.Registered());
    EXPECT_TRUE(again.Registered());
    offer.input = std::move(again);

    t[2]->onReact = [&offer] { offer.input.Reset(); };
    engine->input().QueueKey(Key::Return, true);
    engine->input().QueueKey(Key::Escape, true);
    Frames(1);
    EXPECT_EQ(Reacted(), (std::vector<std::string>{"dialog", "screen"}));
    EXPECT_EQ(engine->inputStack().Order(), (std::vector<const platform::InputHandler*>{t[2], t[0]}));

    platform::InputRegistration late = std::move(t[0]->input);
    engine.reset();
    EXPECT_FALSE(late.Registered());
    late.Reset();
}

TEST_F(InputStackTest, ACoverSwallowsTouchesBeneathItButNotItsOwnOrThoseDrawnOverIt) {
    int below = 0, inside = 0, above = 0;
    const auto button = [](Node& parent, const std::string& name, platform::Vec2 at, int& clicks) -> Node& {
        Node& n = parent.CreateChild(name);
        n.Place({0.5f, 0.5f}, at, {100, 100});
        n.AddComponent<platform::Image>();
        n.AddComponent<platform::Button>().AddListener([&clicks] { ++clicks; });
        return n;
    };
    Node& belowBtn = button(engine->SceneRoot(), "below", {-150, 0}, below);
    Node& cover = engine->SceneRoot().CreateChild("cover");
    cover.Place({0.5f, 0.5f}, {150, 0}, {200, 200});
    cover.SetActive(false);
    cover.AddComponent<Cover>();
    Node& insideBtn = button(cover, "inside", {0, 0}, inside);
    Node& aboveBtn = button(engine->PersistentRoot(), "above", {0, 300}, above);
    Frames(1);

    const auto tap = [this](const Node& n) {
        const platform::Vec2 p = n.WorldRect().Center();
        engine->input().QueuePointer(p, true);
        Frames(1);
        engine->input().QueuePointer(p, false);
        Frames(1);
    };
    tap(belowBtn);
    EXPECT_EQ(below, 1);

    // A press taken before the cover came keeps its release: the button is not left held.
    engine->input().QueuePointer(belowBtn.WorldRect().Center(), true);
    Frames(1);
    cover.SetActive(true);
    Frames(1);
    engine->input().QueuePointer(belowBtn.WorldRect().Center(), false);
    Frames(1);
    EXPECT_FALSE(belowBtn.GetComponent<platform::Button>()->IsPressed());
    EXPECT_EQ(below, 2);

    tap(belowBtn);
    tap(insideBtn);
    tap(aboveBtn);
    EXPECT_EQ(below, 2) << "beneath the cover";
    EXPECT_EQ(inside, 1) << "the cover's own";
    EXPECT_EQ(above, 1) << "drawn over the cover";

    struct Case {
        const Node* a;
        const Node* b;
        bool drawnAbove;
    };
    for (const Case& c : {Case{&aboveBtn, &cover, true}, Case{&cover, &aboveBtn, false},
                          Case{&insideBtn, &cover, true}, Case{&cover, &insideBtn, false},
                          Case{&cover, &belowBtn, true}, Case{&belowBtn, &cover, false},
                          Case{&cover, &cover, false}}) {
        SCOPED_TRACE(c.a->Name() + " over " + c.b->Name());
        EXPECT_EQ(platform::DrawnAbove(*c.a, *c.b), c.drawnAbove);
    }
}

}  // namespace
