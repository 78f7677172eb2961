/*
 * Steps animators frame by frame in a test engine and checks their states, triggers, bools and the
 * poses their clips leave on nodes. The controllers are either a small hand-made one, whose
 * straight ramps make a pose easy to work out, or the ready-made ones from ui. A trigger or bool
 * changes the state at once, and the frames that follow move the clip on. Opacity is read back
 * from a node's Group, scale and position from its layout. Several checks depend on exact frame
 * counts, so clip lengths and step sizes belong together.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Timer.h"
#include "support/EngineFixture.h"
#include "ui/Animations.h"

namespace {

using platform::AnimationClip;
using platform::Animator;
using platform::AnimatorController;
using platform::AnimState;
using platform::AnimTrack;
using platform::AnimTransition;
using platform::Group;
using platform::Node;
using platform::Vec2;

// "Idle" until "go", then a one-second clip taking the panel's opacity from 0 to 1,
// its scale from 0 to 2 and its position from (0, 0) to (100, 50), then "Idle" again.
AnimatorController Pop(Node* panel = nullptr) {
    // With a null panel the tracks act on the animator's own node, which is where the tests that
    // call Pop() without an argument read the pose.
    AnimatorController c;
    c.clips.push_back(AnimationClip{"pop",
                                    {AnimTrack::Opacity(panel, {{0.0f, 0.0f}, {1.0f, 1.0f}}),
                                     AnimTrack::Scale(panel, {{0.0f, {0, 0}}, {1.0f, {2, 2}}}),
                                     AnimTrack::Position(panel, {{0.0f, {0, 0}}, {1.0f, {100, 50}}})},
                                    false});
    // "Idle" names no clip, so an animator resting there is not playing. "Pop" leaves only when
    // its clip ends, so the clip must not loop while that transition is in place.
    c.states = {AnimState{"Idle", "", {AnimTransition::OnTrigger("go", "Pop")}},
                AnimState{"Pop", "pop", {AnimTransition::OnClipEnd("Idle")}}};
    c.initialState = "Idle";
    // No transition uses "other". It is declared so that a test can set and reset a known trigger
    // that nothing takes.
    c.triggers = {"go", "other"};
    return c;
}

// Runs a call in its first update.
class CallOnce : public platform::ComponentT<CallOnce> {
public:
    explicit CallOnce(std::function<void(platform::Component&)> f) : call(std::move(f)) {}
    void Update() override {
        // The member is emptied before the function runs, so later updates find nothing to call.
        if (call) std::exchange(call, nullptr)(*this);
    }
    std::function<void(platform::Component&)> call;
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    // A node with a white image and a Group under the scene root.
    Node& AddVisible(const std::string& name, Node* parent = nullptr) {
        auto n = std::make_unique<Node>(name);
        n->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        // The image gives the display list something to paint, and the Group below holds the
        // opacity that Alpha() reads.
        n->AddComponent<platform::Image>(platform::Color::White());
        n->AddComponent<Group>();
        return (parent != nullptr ? *parent : engine->SceneRoot()).AddChild(std::move(n));
    }
    Animator& AddAnimated(AnimatorController c, bool unscaled = false) {
        Node& n = AddVisible("animated");
        return n.AddComponent<Animator>(std::move(c), unscaled);
    }
    // Dereferences the Group without a check, so it is meant for nodes made by AddVisible or
    // copied from them.
    static float Alpha(const Node& n) { return n.GetComponent<Group>()->GetAlpha(); }
};

TEST_F(AnimatorTest, TriggerPlaysTheClipAndTheAnimatorReturnsToIdle) {
    Animator& anim = AddAnimated(Pop());
    Node& n = anim.GetNode();
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_FALSE(anim.IsPlaying());

    anim.SetTrigger("go");
    // Taken at once, with the clip's first pose.
    EXPECT_EQ(anim.CurrentStateName(), "Pop");
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(Alpha(n), 0.0f);

    // 25 steps of 0.02 s are 0.5 s of the one-second clip, hence opacity 0.5, scale 1 and position
    // (50, 25).
    Frames(25, 0.02);  // half the clip
    EXPECT_NEAR(Alpha(n), 0.5f, 1e-4);
    EXPECT_TRUE(n.Layout().scale.Near({1, 1}));
    EXPECT_NEAR(n.Layout().anchoredPosition.x, 50.0f, 1e-3);
    EXPECT_NEAR(n.Layout().anchoredPosition.y, 25.0f, 1e-3);
    EXPECT_TRUE(anim.IsInState("Pop"));

    // The second 25 steps bring the clip to its full 1 s, and the move to "Idle" has to happen in
    // that same frame, not one later.
    Frames(25, 0.02);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_FALSE(anim.IsPlaying());
    // The last pose stays.
    EXPECT_FLOAT_EQ(Alpha(n), 1.0f);
    EXPECT_TRUE(n.Layout().scale.Near({2, 2}));
    EXPECT_TRUE(n.Layout().anchoredPosition.Near({100, 50}));
}

TEST_F(AnimatorTest, ScaledClockStandsStillAtTimeScaleZeroAndUnscaledGoesOn) {
    struct Case {
        bool unscaled;
        float alphaAfterHalfASecond;
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.unscaled ? "unscaled" : "scaled");
        Animator& anim = AddAnimated(Pop(), c.unscaled);
        Frames(1);
        engine->time().timeScale = 0.0f;
        anim.SetTrigger("go");
        Frames(25, 0.02);
        // After 25 steps of 0.02 s the unscaled clip stands at 0.5, while the scaled one still
        // shows its first pose, 0.
        EXPECT_NEAR(Alpha(anim.GetNode()), c.alphaAfterHalfASecond, 1e-4);
        EXPECT_TRUE(anim.IsInState("Pop"));

        // Time running again: the scaled clip goes on from where it stood.
        engine->time().timeScale = 1.0f;
        // Both clocks now gain 10 * 0.02 = 0.2 s, so the scaled clip reaches 0.2 and the unscaled
        // one 0.7.
        Frames(10, 0.02);
        EXPECT_NEAR(Alpha(anim.GetNode()), c.alphaAfterHalfASecond + 0.2f, 1e-4);
        engine->Destroy(anim.GetNode());
        Frames(1);
    }
}

TEST_F(AnimatorTest, ClipAndDelayedTaskOfOneLengthEndInTheSameFrame) {
    // The fader's case: a scene load waits as long as the curtain's clip and
    // expects the curtain closed when it runs, whether the fade was asked for
    // before or after the animator's own update in that frame.
    for (const bool callerFirst : {true, false}) {
        SCOPED_TRACE(callerFirst ? "asked before the animator's update" : "asked after it");
        Node& root = engine->SceneRoot().CreateChild("round");
        // Captured by reference because the caller may be added before the animator exists. It is
        // set before the first frame, which is when the call uses it.
        Animator* anim = nullptr;
        // Doubles as the loop's stop flag: it stays empty until the delayed task has run.
        std::string stateWhenDue;
        auto addCaller = [&] {
            root.CreateChild("caller").AddComponent<CallOnce>([&](platform::Component& self) {
                anim->SetTrigger("fade_out");
                Timer::Schedule(self, ui::kFadeSeconds, [&] { stateWhenDue = anim->CurrentStateName(); });
            });
        };
        // Sibling order decides which component updates first, so adding the caller before or
        // after the curtain produces the two cases.
        if (callerFirst) addCaller();
        anim = &AddVisible("curtain", &root).AddComponent<Animator>(ui::FaderAnimation());
        if (!callerFirst) addCaller();
        Frames(1);
        // Closing until the very frame the wait is over.
        for (int i = 0; i < 60 && stateWhenDue.empty(); ++i) {
            // The task has not run while the loop goes on, so the clip may not have ended either.
            // The 0.37 s clip takes about 23 frames of 1/60 s, and the limit of 60 ends the loop
            // if the task never runs.
            EXPECT_TRUE(anim->IsInState("FadeOut"));
            Frames(1);
        }
        // The state recorded by the task itself: had the task run before the animator's last step,
        // it would have seen "FadeOut" here.
        EXPECT_EQ(stateWhenDue, "ScreenFader_Out");
        engine->Destroy(root);
        Frames(1);
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionAndWaitsUntilOneTakesIt) {
    Animator& anim = AddAnimated(Pop());
    Frames(1);
    anim.SetTrigger("go");
    // "Idle" takes the trigger inside SetTrigger, so it is already cleared without a frame in
    // between.
    EXPECT_FALSE(anim.IsTriggerSet("go"));
    Seconds(1.2);
    EXPECT_TRUE(anim.IsInState("Idle"));
    Seconds(1.2);
    EXPECT_TRUE(anim.IsInState("Idle"));  // not fired a second time

    // Set while the clip plays: nothing takes it yet, so it waits for "Idle".
    anim.SetTrigger("go");
    Frames(3);
    // The first "go" has been used up and the clip is 0.05 s in, so this second one stays pending.
    anim.SetTrigger("go");
    EXPECT_TRUE(anim.IsTriggerSet("go"));
    // The first clip has about 0.95 s left. When it ends, "Idle" takes the waiting trigger and
    // "Pop" starts again, so after 1.05 s the second clip is roughly 0.1 s in and the trigger is
    // cleared.
    Seconds(1.05);
    EXPECT_TRUE(anim.IsInState("Pop"));
    EXPECT_FALSE(anim.IsTriggerSet("go"));
    Seconds(1.05);
    EXPECT_TRUE(anim.IsInState("Idle"));

    // A reset trigger is never taken; an unknown one is logged and ignored.
    anim.SetTrigger("other");
    anim.ResetTrigger("other");
    EXPECT_FALSE(anim.IsTriggerSet("other"));
    anim.SetTrigger("nope");
    EXPECT_TRUE(engine->log().Contains("unknown trigger \"nope\""));
    EXPECT_FALSE(anim.IsTriggerSet("nope"));
}

TEST_F(AnimatorTest, BoolMovesTheToastInAndOut) {
    Node& banner = AddVisible("banner");
    // Set before the toast's controller is built from the banner. Once shown, the banner has to
    // stand at this position again.
    banner.SetAnchoredPosition({0, 200});
    auto& anim = banner.AddComponent<Animator>(ui::ToastAnimation(banner));
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Hidden"));
    EXPECT_FLOAT_EQ(Alpha(banner), 0.0f);

    anim.SetBool("show", true);
    EXPECT_TRUE(anim.GetBool("show"));
    EXPECT_TRUE(anim.IsInState("Shown"));
    Seconds(0.5);
    EXPECT_TRUE(anim.IsInState("Shown"));  // a bool holds the state, unlike a trigger
    EXPECT_FALSE(anim.IsPlaying());        // its clip is over
    EXPECT_FLOAT_EQ(Alpha(banner), 1.0f);
    EXPECT_TRUE(banner.Layout().anchoredPosition.Near({0, 200}));

    anim.SetBool("show", false);
    EXPECT_TRUE(anim.IsInState("Hiding"));
    // Stops partway through hiding, so the next call tests the way from "Hiding" straight back to
    // "Shown", without passing through "Hidden".
    Seconds(0.1);
    anim.SetBool("show", true);  // shown again before it has gone
    EXPECT_TRUE(anim.IsInState("Shown"));
    anim.SetBool("show", false);
    Seconds(0.5);
    EXPECT_TRUE(anim.IsInState("Hidden"));
    EXPECT_FLOAT_EQ(Alpha(banner), 0.0f);
}

TEST_F(AnimatorTest, TemplateCopiesAnimateTheirOwnNodes) {
    // The template is kept switched off, as screens keep theirs.
    Node& holder = engine->SceneRoot().CreateChild("templates");
    holder.SetActive(false);
    Node& dialog = AddVisible("dialog", &holder);
    Node& panel = AddVisible("panel", &dialog);
    // The tracks name the template's own panel. Each copy has to animate the panel below itself
    // instead, or showing one dialog would move the template and leave the copies still.
    dialog.AddComponent<Animator>(ui::DialogAnimation(&panel));

    Node& first = engine->Instantiate(dialog);
    Node& second = engine->Instantiate(dialog);
    Frames(1);
    Animator& a = *first.GetComponent<Animator>();
    Animator& b = *second.GetComponent<Animator>();
    a.SetTrigger("show");
    Frames(6);  // 0.1 s of the show clip
    EXPECT_TRUE(a.IsInState("Show"));
    EXPECT_TRUE(b.IsInState("Idle"));
    // Only the first copy was triggered: its panel is partly faded in, while the second copy and
    // the template keep full opacity.
    EXPECT_LT(Alpha(*first.Find("panel")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(*second.Find("panel")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);

    b.SetTrigger("show");
    // Outlasts the 0.3 s show clip for both copies, including the one that started later.
    Seconds(0.5);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_TRUE(b.IsInState("Idle"));
    b.SetTrigger("hide");
    // Half of the 0.2 s hide clip, so the second panel is caught while fading.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Alpha(*first.Find("panel")), 1.0f);
    EXPECT_LT(Alpha(*second.Find("panel")), 1.0f);
    EXPECT_TRUE(panel.Layout().scale.Near({1, 1}));
}

TEST_F(AnimatorTest, ClipLengthsReadBack) {
    Animator& anim = AddAnimated(ui::DialogAnimation());
    EXPECT_FLOAT_EQ(anim.ClipLength("hide"), 0.2f);
    EXPECT_FLOAT_EQ(anim.ClipLength("show"), 0.3f);
    // An unknown clip name is not fatal: the length reads as 0 and the log names the clip.
    EXPECT_FLOAT_EQ(anim.ClipLength("missing"), 0.0f);
    EXPECT_TRUE(engine->log().Contains("unknown clip \"missing\""));
    EXPECT_FLOAT_EQ(AddAnimated(ui::FaderAnimation()).ClipLength("fade_out"), 0.37f);
}

TEST_F(AnimatorTest, DisplayListChangesOnlyWhileAClipPlays) {
    Animator& anim = AddAnimated(Pop());
    Frames(1);
    anim.SetTrigger("go");
    int changed = 0;
    // Taken after the trigger, so it already holds the clip's first pose and the first frame of
    // the loop has to differ from it.
    platform::DisplayList last = platform::BuildDisplayList(*engine);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        platform::DisplayList now = platform::BuildDisplayList(*engine);
        if (now != last) ++changed;
        last = std::move(now);
    }
    // Ten frames of 1/60 s cover about 0.17 s of the one-second clip, so it is still running and
    // each frame has to paint something new.
    EXPECT_EQ(changed, 10);

    Seconds(1.0);
    ASSERT_TRUE(anim.IsInState("Idle"));
    last = platform::BuildDisplayList(*engine);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // Back in "Idle" the last pose is kept, so frame after frame has to give exactly the same
        // list.
        EXPECT_EQ(platform::BuildDisplayList(*engine), last);
    }
}

TEST_F(AnimatorTest, RebindPutsAStarBackToItsStart) {
    Node& star = AddVisible("star");
    auto& anim = star.AddComponent<Animator>(ui::StarAnimation());
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Off"));
    EXPECT_FLOAT_EQ(Alpha(star), 0.0f);
    anim.SetTrigger("show");
    Seconds(0.5);
    EXPECT_TRUE(anim.IsInState("On"));
    EXPECT_TRUE(star.Layout().scale.Near({1, 1}));
    EXPECT_FLOAT_EQ(Alpha(star), 1.0f);

    anim.SetTrigger("show");  // nothing takes it in "On"
    // With a trigger still waiting, this shows that Rebind drops pending triggers as well as
    // restoring the initial state and its pose. No frame runs before the checks, so all of it
    // happens within the call. A leftover "show" would otherwise start the star by itself.
    anim.Rebind();
    EXPECT_TRUE(anim.IsInState("Off"));
    EXPECT_FALSE(anim.IsTriggerSet("show"));
    EXPECT_FLOAT_EQ(Alpha(star), 0.0f);
    EXPECT_TRUE(star.Layout().scale.Near({0, 0}));
    anim.SetTrigger("show");
    EXPECT_TRUE(anim.IsInState("Show"));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorStartsAgainFromItsInitialState) {
    // A dialog hidden during its show clip must be "Idle" when shown again.
    Node& dialog = AddVisible("dialog");
    auto& anim = dialog.AddComponent<Animator>(ui::DialogAnimation());
    Frames(1);
    anim.SetTrigger("show");
    // Three frames are 0.05 s, well inside the 0.3 s show clip.
    Frames(3);
    dialog.SetActive(false);
    // Half a second would finish the clip if a switched-off animator still ran.
    Frames(30);
    EXPECT_TRUE(anim.IsInState("Show"));  // frozen while off

    dialog.SetActive(true);
    // Checked without a frame in between: switching the node on is what resets the state, so a
    // trigger set right afterwards is taken from "Idle".
    EXPECT_TRUE(anim.IsInState("Idle"));
    anim.SetTrigger("show");
    EXPECT_TRUE(anim.IsInState("Show"));
    Seconds(0.5);
    EXPECT_TRUE(anim.IsInState("Idle"));
}

TEST_F(AnimatorTest, SwitchedOnAgainByADelayedTaskItPlaysOnInTheNextFrames) {
    // A stacked dialog brought back when the one above it is destroyed (a delayed task,
    // after the update pass) must play its whole show clip, not start over a frame later.
    Node& dialog = AddVisible("dialog");
    auto& anim = dialog.AddComponent<Animator>(ui::DialogAnimation());
    Frames(1);
    dialog.SetActive(false);
    Frames(5);
    // Both calls sit in one task so that the trigger follows the switching on directly. A reset
    // put off until the animator's next update would wipe out the "show" set here.
    Timer::Schedule(anim, 0.0, [&] {
        dialog.SetActive(true);
        anim.SetTrigger("show");
    });
    Frames(1);
    ASSERT_TRUE(anim.IsInState("Show"));
    // Three more frames are 0.05 s of a 0.3 s clip. Still being in "Show" with time on the clock
    // means that no late reset sent it back to "Idle".
    Frames(3);
    EXPECT_TRUE(anim.IsInState("Show"));
    EXPECT_GT(anim.StateTime(), 0.0f);
}

TEST_F(AnimatorTest, TriggerOnACopyMadeThisFrameShowsItsFirstPoseAtOnce) {
    Node& holder = engine->SceneRoot().CreateChild("templates");
    holder.SetActive(false);
    Node& dialog = AddVisible("dialog", &holder);
    dialog.AddComponent<Animator>(ui::DialogAnimation());
    Frames(1);

    Node& copy = engine->Instantiate(dialog);
    // No frame runs between making the copy and painting it, so SetTrigger itself has to apply the
    // first, fully transparent pose. Otherwise the dialog would flash at full opacity for one
    // frame.
    copy.GetComponent<Animator>()->SetTrigger("show");
    // Painted this frame: nothing of the dialog shows yet.
    EXPECT_TRUE(platform::BuildDisplayList(*engine).empty());
    Frames(1);
    EXPECT_TRUE(copy.GetComponent<Animator>()->IsInState("Show"));
}

TEST_F(AnimatorTest, ReadyMadeControllersAreSound) {
    Node& banner = AddVisible("banner");
    const std::vector<std::pair<std::string, AnimatorController>> all{
        {"dialog", ui::DialogAnimation()},
        {"fader", ui::FaderAnimation()},
        {"toast", ui::ToastAnimation(banner)},
        {"star", ui::StarAnimation()},
        {"fade away", ui::FadeAwayAnimation(nullptr, 0.35f, 0.25f)},
    };
    for (const auto& [name, controller] : all) {
        SCOPED_TRACE(name);
        // Problems() returns one message per fault, so an empty list means that states, clips,
        // triggers and key times all fit together.
        EXPECT_EQ(controller.Problems(), std::vector<std::string>{});
    }
}

TEST_F(AnimatorTest, WiringFaultsAreNamed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*spoil)(AnimatorController&);
        const char* problem;
    };
    const Case cases[] = {
        {"initial", [](AnimatorController& c) { c.initialState = "Nowhere"; },
         "initial state \"Nowhere\" does not exist"},
        {"clip", [](AnimatorController& c) { c.states[1].clip = "gone"; },
         "state \"Pop\" plays clip \"gone\", which does not exist"},
        {"target", [](AnimatorController& c) { c.states[0].transitions[0].to = "Elsewhere"; },
         "state \"Idle\": transition to unknown state \"Elsewhere\""},
        {"trigger", [](AnimatorController& c) { c.triggers.clear(); },
         "state \"Idle\": trigger \"go\" is not declared"},
        {"bool",
         [](AnimatorController& c) { c.states[0].transitions.push_back(AnimTransition::OnBool("on", true, "Pop")); },
         "state \"Idle\": bool \"on\" is not declared"},
        {"end", [](AnimatorController& c) { c.clips[0].loop = true; },
         "state \"Pop\": waits for the end of a clip that never ends"},
        {"keys", [](AnimatorController& c) { c.clips[0].tracks[0].keys[0].time = 2.0f; },
         "clip \"pop\" has keys out of time order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh controller, so faults do not add up from one case to the next.
        AnimatorController controller = Pop();
        c.spoil(controller);
        // Compares the whole list, so a fault must give its own message and no others. Clearing
        // the triggers, for example, also removes "other", but only "go" is reported because no
        // transition uses "other".
        EXPECT_EQ(controller.Problems(), std::vector<std::string>{c.problem});
    }
    // A faulty controller says so in the log when its animator wakes.
    AnimatorController broken = Pop();
    broken.initialState = "Nowhere";
    // The log is checked without running a frame, so the animator has to wake, and report, while
    // it is being added.
    AddAnimated(std::move(broken));
    EXPECT_TRUE(engine->log().Contains("animator on \"animated\": initial state \"Nowhere\" does not exist"));
}

TEST_F(AnimatorTest, PlayEntersAStateFromItsStart) {
    Animator& anim = AddAnimated(Pop());
    Frames(1);
    anim.SetTrigger("go");
    Seconds(0.5);
    // Playing the state it is already in starts that state over: 0.5 s into the clip, time and
    // opacity go back to 0 at once.
    anim.Play("Pop");
    EXPECT_FLOAT_EQ(anim.StateTime(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(anim.GetNode()), 0.0f);
    anim.Play("Idle");
    EXPECT_TRUE(anim.IsInState("Idle"));
    // An unknown name leaves the current state alone and is only logged.
    anim.Play("Gone");
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_TRUE(engine->log().Contains("unknown state \"Gone\""));
}

TEST_F(AnimatorTest, LoopingClipKeepsPlaying) {
    AnimatorController c = Pop();
    c.clips[0].loop = true;
    // A looping clip never ends, so the transition that waits for its end has to go too, or the
    // controller would count as faulty.
    c.states[1].transitions.clear();
    Animator& anim = AddAnimated(std::move(c));
    Frames(1);
    anim.SetTrigger("go");
    Frames(60, 0.02);  // 1.2 s: the second round
    EXPECT_TRUE(anim.IsPlaying());
    // 1.2 s wraps to 0.2 s into the one-second clip, hence opacity 0.2. A clip that stopped at its
    // end would read 1.
    EXPECT_NEAR(Alpha(anim.GetNode()), 0.2f, 1e-3);
}

}  // namespace
