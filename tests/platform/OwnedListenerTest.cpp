#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Listeners.h"
#include "support/EngineFixture.h"

namespace {

using platform::Button;
using platform::Node;
using platform::Toggle;

// A dialog-like component: its buttons and its switch report to it. Every
// copy notes its calls under its own tag in the shared journal.
class Dialog : public platform::ComponentT<Dialog> {
public:
    void Awake() override {
        // A control outside the dialog that every open copy listens to.
        if (Node* back = GetEngine().FindNode("back")) back->GetComponent<Button>()->AddListener(this, &Dialog::OnBack);
    }
    void OnYes() { Note("yes"); }
    void OnNo() { Note("no"); }
    void OnBack() { Note("back"); }
    void Note(const std::string& what) { journal->push_back(tag + ":" + what); }

    std::vector<std::string>* journal = nullptr;
    std::string tag = "template";
};

class OwnedListeners : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node& back = engine->SceneRoot().CreateChild("back");
        back.AddComponent<Button>();

        // As templates are: inactive, wired by the builder.
        Node& tmpl = engine->SceneRoot().CreateChild("dialogTemplate");
        tmpl.SetActive(false);
        auto& dialog = tmpl.AddComponent<Dialog>();
        dialog.journal = &journal;
        tmpl.CreateChild("yes").AddComponent<Button>().AddListener(dialog, &Dialog::OnYes);
        tmpl.CreateChild("no").AddComponent<Button>().AddListener(&dialog, [](Dialog& d) { d.OnNo(); });
        tmpl.CreateChild("again").AddComponent<Toggle>().onValueChanged.Add(
            dialog, [](Dialog& d, bool on) { d.Note(on ? "on" : "off"); });
        dialogTemplate = &tmpl;
    }

    // An open copy of the dialog, tagged.
    Node& Open(const std::string& tag) {
        Node& copy = engine->Instantiate(*dialogTemplate);
        copy.SetActive(true);
        copy.GetComponent<Dialog>()->tag = tag;
        return copy;
    }
    static void Click(Node& node) {
        auto* button = node.GetComponent<Button>();
        button->Press();
        button->Release(true);
    }
    Button& Back() { return *engine->FindNode("back")->GetComponent<Button>(); }

    std::vector<std::string> journal;
    Node* dialogTemplate = nullptr;
};

TEST_F(OwnedListeners, EachCopyOfADialogGetsItsOwnClicks) {
    Node& a = Open("a");
    Node& b = Open("b");
    Click(*b.Find("yes"));
    Click(*a.Find("no"));
    Click(*a.Find("yes"));
    b.Find("again")->GetComponent<Toggle>()->SetIsOn(false);
    Click(*b.Find("no"));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:yes", "a:no", "a:yes", "b:off", "b:no"}));

    // The template still calls only its own component.
    journal.clear();
    Click(*dialogTemplate->Find("yes"));
    EXPECT_EQ(journal, (std::vector<std::string>{"template:yes"}));
}

TEST_F(OwnedListeners, ADestroyedCopysListenersAreDroppedUncalled) {
    Node& a = Open("a");
    Open("b");
    EXPECT_EQ(Back().onClick.Size(), 2u);
    Click(Back().GetNode());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:back", "b:back"}));

    engine->Destroy(a);
    Frames(1);
    journal.clear();
    Click(Back().GetNode());
    EXPECT_EQ(journal, (std::vector<std::string>{"b:back"}));
    EXPECT_EQ(Back().onClick.Size(), 1u);
}

TEST_F(OwnedListeners, ACopyOfACopyFollowsItsOwnOwner) {
    Node& a = Open("a");
    Node& aa = engine->Instantiate(a);
    aa.GetComponent<Dialog>()->tag = "aa";
    engine->Destroy(a);
    Frames(1);
    Click(*aa.Find("yes"));
    EXPECT_EQ(journal.back(), "aa:yes");
}

TEST_F(OwnedListeners, AnOwnerOutsideTheCopiedSubtreeStaysTheOwner) {
    // The screen's own controller handles a button of a copied panel.
    Node& screen = engine->SceneRoot().CreateChild("screen");
    auto& controller = screen.AddComponent<Dialog>();
    controller.journal = &journal;
    controller.tag = "screen";
    auto panel = std::make_unique<Node>("panel");
    panel->CreateChild("ok").AddComponent<Button>().AddListener(controller, &Dialog::OnYes);
    Node& copy = engine->Instantiate(*panel);
    Click(*copy.Find("ok"));
    EXPECT_EQ(journal.back(), "screen:yes");

    engine->Destroy(screen);
    Frames(1);
    journal.clear();
    Click(*copy.Find("ok"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(OwnedListeners, AListenerAddedWhileClickingWaitsForTheNextClick) {
    Node& a = Open("a");
    Button& yes = *a.Find("yes")->GetComponent<Button>();
    auto& dialog = *a.GetComponent<Dialog>();
    yes.AddListener(dialog, [&yes, &dialog] { yes.AddListener(dialog, &Dialog::OnNo); });
    Click(yes.GetNode());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:yes"}));
    Click(yes.GetNode());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:yes", "a:yes", "a:no"}));
}

// Hears an event while it lives; `onHear` runs inside the dispatch.
class Hearer : public platform::ComponentT<Hearer> {
public:
    void Hear(int value) {
        heard->push_back(tag + ":" + std::to_string(value));
        // A copy: the hook may destroy this component, and itself with it.
        if (const auto hook = onHear) hook();
    }
    std::vector<std::string>* heard = nullptr;
    std::string tag;
    std::function<void()> onHear;
};

TEST(OwnedEvent, AnOwnerDestroyedMidDispatchIsNotCalled) {
    std::vector<std::string> heard;
    platform::Listeners<int> event;
    std::vector<std::unique_ptr<Hearer>> owners;
    for (const char* tag : {"a", "b", "c", "d"}) {
        owners.push_back(std::make_unique<Hearer>());
        owners.back()->heard = &heard;
        owners.back()->tag = tag;
        event.Add(*owners.back(), &Hearer::Hear);
    }
    // a destroys b, which has not been called yet; c destroys itself while it is called.
    owners[0]->onHear = [&owners] { owners[1].reset(); };
    owners[2]->onHear = [&owners] { owners[2].reset(); };
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "c:1", "d:1"}));
    EXPECT_EQ(event.Size(), 2u);

    heard.clear();
    owners[0]->onHear = nullptr;
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "d:2"}));
}

TEST_F(OwnedListeners, SceneObjectsStopHearingLoadsAndLeaveTheInspectorWithTheirScene) {
    std::vector<std::string> heard;
    const auto place = [&heard](platform::Engine& e, Node& parent, const std::string& tag) {
        auto& hearer = parent.CreateChild(tag).AddComponent<Hearer>();
        hearer.heard = &heard;
        hearer.tag = tag;
        e.onSceneLoaded.Add(hearer, &Hearer::Hear);
        e.AddInspector(hearer, tag, [tag] { return tag + " here"; });
    };
    engine->RegisterScene(0, [&place](platform::Engine& e, Node& root) { place(e, root, "first"); });
    engine->RegisterScene(1, [&place](platform::Engine& e, Node& root) { place(e, root, "second"); });
    place(*engine, engine->PersistentRoot(), "kept");

    engine->LoadScene(0);
    Frames(1);
    EXPECT_EQ(engine->Inspect().value("first", ""), "first here");
    // The old scene is gone before the new one's load is raised: "first" hears only its own.
    engine->LoadScene(1);
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept:0", "first:0", "kept:1", "second:1"}));
    EXPECT_FALSE(engine->Inspect().contains("first"));
    EXPECT_EQ(engine->Inspect().value("second", ""), "second here");
    EXPECT_EQ(engine->Inspect().value("kept", ""), "kept here");
}

}  // namespace
