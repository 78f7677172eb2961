// The retained display list: nothing is built while nothing shown changes, and
// each build marks as new exactly the commands of the nodes whose setters ran
// (with their subtrees); the rest point at themselves in the build before.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Vec2;

// Sets up a small scene and a RetainedList that has already built it once. To see what a change
// did, a test copies the current list into `last`, makes the change, calls Update and then asks
// Fresh. The copy has to come before Update, because the new commands' `previous` values are
// indexes into the build before.
class RetainedListTest : public testsupport::EngineTest {
public:  // the cases below reach the tree
    // Also called by hand for each case of the setter table, so it makes the whole scene and the
    // list anew and keeps nothing from an earlier run.
    void SetUp() override {
        EngineTest::SetUp();
        Node& root = engine->SceneRoot();
        backdrop = &root.CreateChild("backdrop");
        backdrop->Stretch();
        backdrop->AddComponent<platform::Image>(Color::Rgb(20, 30, 60));
        panel = &root.CreateChild("panel");
        panel->Place({0.5f, 0.5f}, {0, 100}, {300, 120});
        panel->AddComponent<platform::Image>(Color::Rgb(200, 200, 220));
        panel->AddComponent<platform::Group>();
        label = &panel->CreateChild("label");
        label->Stretch();
        label->AddComponent<platform::Text>("分数 0", 30.0f);
        score = &root.CreateChild("score");
        score->Place({0.5f, 0.5f}, {0, -200}, {200, 60});
        score->AddComponent<platform::Image>(Color::Rgb(90, 90, 90));
        // The button and the panel's group add no command of their own, which is why four nodes
        // give five commands.
        score->AddComponent<platform::Button>();
        score->AddComponent<platform::Text>("最高 9", 26.0f);
        list = std::make_unique<platform::RetainedList>(*engine);
        // The first Update has nothing to compare with and must build; the tests then start from a
        // list that is up to date.
        ASSERT_TRUE(list->Update());
        ASSERT_EQ(list->List().size(), 5u);  // backdrop, panel, label, score's image and text
    }

    // The names of the nodes whose commands the last build marked as new.
    std::vector<std::string> Fresh() const {
        std::vector<std::string> out;
        const platform::DisplayList& l = list->List();
        for (std::size_t i = 0; i < l.size(); ++i) {
            // A value of 0 or more says the command was carried over from that index, which is a
            // promise that it is unchanged. The comparison checks it, so a change that was not
            // marked shows up here as a failure.
            if (l[i].previous >= 0) {
                EXPECT_EQ(l[i], last[static_cast<std::size_t>(l[i].previous)]) << "command " << i;
                continue;
            }
            // Text commands are named by their text, and any other kind is just "fill", so an
            // expected list identifies fills by their count and place in the drawing order.
            out.push_back(l[i].kind == platform::DrawCmd::Kind::Text ? "text:" + l[i].text : "fill");
        }
        return out;
    }

    Node* backdrop = nullptr;
    Node* panel = nullptr;
    Node* label = nullptr;
    Node* score = nullptr;
    // Held by pointer because it needs the engine, which is there only once the base SetUp has
    // run.
    std::unique_ptr<platform::RetainedList> list;
    // A copy of the list from before the latest build; Fresh looks up carried commands in it.
    platform::DisplayList last;
};

TEST_F(RetainedListTest, AnUnchangedFrameBuildsNothing) {
    const long long builds = list->Builds();
    // Time passing is not a change: thirty frames without a setter leave nothing to build.
    Frames(30);
    EXPECT_FALSE(list->Update());
    // Setting what is already there changes nothing either.
    label->GetComponent<platform::Text>()->SetText("分数 0");
    panel->SetAnchoredPosition({0, 100});
    EXPECT_FALSE(list->Update());
    // The count confirms that no list was built quietly during these steps, beyond what Update's
    // result says.
    EXPECT_EQ(list->Builds(), builds);
    // A new view size moves everything: built again, nothing carried.
    engine->SetScreenSize({720, 1600});
    ASSERT_TRUE(list->Update());
    // -1 marks a command as new. The view size affects where everything lands, so no earlier
    // command may be reused.
    for (const auto& cmd : list->List()) EXPECT_EQ(cmd.previous, -1);
}

TEST_F(RetainedListTest, EachSetterMarksItsNodeAndItsSubtreeAlone) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter, so one table entry can reach any node, including those
        // made by a later SetUp.
        std::function<void(RetainedListTest&)> change;
        std::vector<std::string> fresh;  // in drawing order
    };
    // Marking works by node and subtree. Recolouring the score's image also renews the text on the
    // same node, and moving the panel renews its label, but a new badge under the score renews
    // neither the score's image nor its text. Hiding something yields an empty list, since the
    // commands that remain are carried over.
    const std::vector<Case> cases = {
        {"a label's text", [](auto& t) { t.label->template GetComponent<platform::Text>()->SetText("分数 1"); },
         {"text:分数 1"}},
        {"a label's colour", [](auto& t) { t.label->template GetComponent<platform::Text>()->SetColor(Color::Black()); },
         {"text:分数 0"}},
        {"an image's colour", [](auto& t) { t.score->template GetComponent<platform::Image>()->SetColor(Color::White()); },
         {"fill", "text:最高 9"}},
        {"a position, with the children", [](auto& t) { t.panel->SetAnchoredPosition({0, 90}); },
         {"fill", "text:分数 0"}},
        {"a size", [](auto& t) { t.score->SetSizeDelta({210, 60}); }, {"fill", "text:最高 9"}},
        {"a scale", [](auto& t) { t.label->SetScale({0.5f, 0.5f}); }, {"text:分数 0"}},
        {"a group's opacity", [](auto& t) { t.panel->template GetComponent<platform::Group>()->SetAlpha(0.5f); },
         {"fill", "text:分数 0"}},
        {"a press", [](auto& t) { t.score->template GetComponent<platform::Button>()->Press(); },
         {"fill", "text:最高 9"}},
        {"switched off", [](auto& t) { t.panel->SetActive(false); }, {}},
        {"drawn on top", [](auto& t) { t.panel->SetAsLastSibling(); }, {"fill", "text:分数 0"}},
        {"a new child", [](auto& t) { t.score->CreateChild("badge").template AddComponent<platform::Image>(); },
         {"fill"}},
        {"a text switched off", [](auto& t) { t.label->template GetComponent<platform::Text>()->SetEnabled(false); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh tree for each case
        // A copy taken between the fresh build and the change, so that it matches the indexes the
        // next build will refer to.
        last = list->List();
        c.change(*this);
        // Required even where no command is new: switching the panel off removes two commands, and
        // the list must be rebuilt without them.
        ASSERT_TRUE(list->Update());
        EXPECT_EQ(Fresh(), c.fresh);
        TearDown();
    }
}

TEST_F(RetainedListTest, ANodeDestroyedOrDetachedIsGoneFromTheNextBuild) {
    last = list->List();
    engine->Destroy(*label);
    // A frame runs after Destroy and before the list is updated; the detach further down is
    // followed by Update directly.
    Frames(1);
    ASSERT_TRUE(list->Update());
    // Five commands less the label's one.
    EXPECT_EQ(list->List().size(), 4u);
    EXPECT_TRUE(Fresh().empty());  // the rest is carried over as it was
    // Renewed before each build, because `previous` refers to the build just before and not to the
    // first one.
    last = list->List();
    // The returned pointer owns the node and keeps it alive outside the tree until it is added
    // again.
    auto detached = score->DetachFromParent();
    ASSERT_TRUE(list->Update());
    // The score took its image and its text with it, leaving the backdrop and the panel.
    EXPECT_EQ(list->List().size(), 2u);
    EXPECT_TRUE(Fresh().empty());
    // Put back, it is new again.
    last = list->List();
    engine->SceneRoot().AddChild(std::move(detached));
    ASSERT_TRUE(list->Update());
    // Commands that were absent from the previous build have nothing to point at, even though the
    // node itself did not change.
    EXPECT_EQ(Fresh(), (std::vector<std::string>{"fill", "text:最高 9"}));
}

// Taking away what is not in the picture changes nothing shown, so no list is
// built for it (a burst that has faded out, then removes itself, is one).
TEST_F(RetainedListTest, TakingAwayWhatIsNotShownBuildsNothing) {
    struct Case {
        const char* name;
        // Fills the holder for the case and returns either the holder itself or a child inside it.
        std::function<Node&(Node& holder)> make;  // returns the node to take away
        bool detach;                              // else destroyed
        // The expected result of Update after the removal: true only if something visible went
        // away.
        bool builds;
    };
    const auto image = [](Node& n) { n.AddComponent<platform::Image>(Color::Rgb(250, 250, 250)); };
    const std::vector<Case> cases = {
        {"a shown picture", [&](Node& h) -> Node& { image(h); return h; }, false, true},
        {"a shown picture, detached", [&](Node& h) -> Node& { image(h); return h; }, true, true},
        {"switched off", [&](Node& h) -> Node& { image(h); h.SetActive(false); return h; }, false, false},
        {"switched off, detached", [&](Node& h) -> Node& { image(h); h.SetActive(false); return h; }, true, false},
        {"under a parent switched off",
         [&](Node& h) -> Node& { h.SetActive(false); Node& c = h.CreateChild("c"); image(c); return c; }, false, false},
        {"faded out", [&](Node& h) -> Node& { image(h); h.AddComponent<platform::Group>(0.0f); return h; }, false, false},
        {"holding only a faded-out child",
         [&](Node& h) -> Node& {
             Node& c = h.CreateChild("burst");
             image(c);
             // An opacity of zero hides the child, so taking away its holder, which draws nothing
             // itself, leaves the picture as it was.
             c.AddComponent<platform::Group>(0.0f);
             return h;
         },
         false, false},
        {"holding a shown child",
         [&](Node& h) -> Node& { Node& c = h.CreateChild("c"); image(c); return h; }, false, true},
        {"an empty holder", [&](Node& h) -> Node& { return h; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so each adds its own holder and clears it up at the end.
        Node& holder = engine->SceneRoot().CreateChild("holder");
        holder.Place({0.5f, 0.5f}, {0, 0}, {80, 80});
        Node& target = c.make(holder);
        Frames(1);
        // Absorbs the change made by adding the holder; its result is ignored. Without this call,
        // the check below would report the addition instead of the removal.
        list->Update();
        // Keeps a detached node alive past the check, so that a detach is tested without a
        // destruction.
        std::unique_ptr<Node> kept;
        if (c.detach) {
            kept = target.DetachFromParent();
        } else {
            engine->Destroy(target);
        }
        Frames(1);
        EXPECT_EQ(list->Update(), c.builds);
        // A detached node goes back into the tree so that the engine can destroy it like the
        // others.
        Node& rest = kept ? engine->SceneRoot().AddChild(std::move(kept)) : holder;
        // If the holder itself was destroyed there is nothing left to remove. In the case with a
        // child under a switched-off parent, only the child went, so the holder is destroyed here.
        // The test uses c.detach because `kept` is empty after the move.
        if (c.detach || &target != &holder) engine->Destroy(rest);
        Frames(1);
        // Takes in the clean-up as well, so the next case starts from a list that is up to date.
        list->Update();
    }
}

}  // namespace
