// The dialog manager: every show option and stack rule, closing (twice, by the
// back key, with a busy animator), the backdrop that blocks touches, and the
// yes/no and OK dialogs' buttons.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Render.h"
#include "ui/DialogFixture.h"
#include "ui/OkDialog.h"
#include "ui/QuitGame.h"
#include "ui/YesNoDialog.h"

namespace {

using dialogtest::DialogTest;
using platform::Key;

constexpr double kHide = 0.2;  // the hide clip of the dialog animation

class DialogControllerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dc->onDialogsOpened.Add([this] { ++opened; });
        dc->onDialogsClosed.Add([this] { ++closed; });
    }
    // A yes/no question with its own message, counting its answers.
    Dialog* Ask(const std::string& message, DialogShow option) {
        return dc->ShowYesNoDialog(
            "", message, DialogCallback::Unowned([this, message] { answers.push_back(message + ":yes"); }),
            DialogCallback::Unowned([this, message] { answers.push_back(message + ":no"); }), option);
    }
    static std::string MessageOf(const Dialog* d) {
        const auto* t = d != nullptr && d->message != nullptr ? d->message->GetComponent<platform::Text>() : nullptr;
        return t != nullptr ? t->GetText() : "";
    }
    std::vector<std::string> StackMessages() const {
        std::vector<std::string> out;
        for (const Dialog* d : dc->dialogs) out.push_back(MessageOf(d));
        return out;
    }
    static bool Visible(const Dialog* d) { return d->GetNode().ActiveInHierarchy(); }
    // Whether a key edge offered to the input stack is left for the screen beneath the dialogs.
    bool KeyReachesTheScreen(Key k) {
        platform::KeyEdges keys;
        keys.SetDown(k);
        engine->inputStack().OfferKeys(keys);
        return keys.Down(k);
    }
    static std::string AnimState(const Dialog* d) { return d->anim->CurrentStateName(); }

    int opened = 0;
    int closed = 0;
    std::vector<std::string> answers;
};

TEST_F(DialogControllerTest, AYesNoQuestionShowsItsTextsAndEachAnswerRunsItsActionThenCloses) {
    struct Case {
        const char* button;
        const char* answer;
        std::vector<std::string> ads;
    };
    const Case cases[] = {{"yesBtn", "q:yes", {"pau"}}, {"noBtn", "q:no", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        answers.clear();
        opened = closed = 0;
        Dialog* d = dc->ShowYesNoDialog("替换", "q", DialogCallback::Unowned([this] { answers.push_back("q:yes"); }),
                                        DialogCallback::Unowned([this] { answers.push_back("q:no"); }),
                                        DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dialogType, DialogType::YesNo);
        EXPECT_EQ(d->title->GetComponent<platform::Text>()->GetText(), "替换");
        EXPECT_EQ(MessageOf(d), "q");
        EXPECT_TRUE(d->IsShowing());
        EXPECT_TRUE(Overlay());
        EXPECT_EQ(opened, 1);
        Seconds(0.4);  // popped in
        EXPECT_EQ(AnimState(d), "Idle");

        Tap(c.button);
        EXPECT_EQ(answers, (std::vector<std::string>{c.answer}));
        EXPECT_EQ(Ads(), c.ads);
        EXPECT_FALSE(d->IsShowing());
        // Still on screen while it shrinks, then gone with the backdrop.
        EXPECT_EQ(dc->current, d);
        EXPECT_EQ(closed, 0);
        Seconds(kHide + 0.05);
        EXPECT_EQ(dc->current, nullptr);
        EXPECT_TRUE(dc->dialogs.empty());
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(Overlay());
        EXPECT_EQ(Active("yesNoDialog"), nullptr);
    }
}

TEST_F(DialogControllerTest, DontShowIfOthersShowingDropsTheSecondRequest) {
    Dialog* first = Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(Ask("b", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING), nullptr);
    EXPECT_EQ(dc->ShowDialog(static_cast<int>(DialogType::Ok)), nullptr);
    Frames(1);
    EXPECT_EQ(dc->current, first);
    EXPECT_EQ(StackMessages(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(opened, 1);
    // The dropped copies are gone: only one yes/no dialog and no OK dialog are left.
    std::vector<Dialog*> all;
    dc->GetNode().GetComponentsInChildren(all);
    int copies = 0;
    for (Dialog* d : all) copies += d->GetNode().Parent() == &dc->GetNode() ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

TEST_F(DialogControllerTest, StackHidesTheFirstUntilTheSecondHasClosed) {
    Dialog* a = Ask("a", DialogShow::STACK);
    Seconds(0.4);
    Dialog* b = Ask("b", DialogShow::STACK);
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(a->IsShowing());
    EXPECT_TRUE(Visible(b));
    EXPECT_EQ(StackMessages(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(opened, 2);
    Seconds(0.4);

    b->Close();
    Seconds(kHide + 0.05);
    // The first is back, current again, replaying its show animation; nothing closed yet.
    EXPECT_EQ(dc->current, a);
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(AnimState(a), "Show");
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Overlay());

    Seconds(0.4);
    a->Close();
    Seconds(kHide + 0.05);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dc->current, nullptr);
}

TEST_F(DialogControllerTest, OverCurrentKeepsBothVisibleAndReplaysTheLowerOnesShow) {
    Dialog* a = Ask("a", DialogShow::OVER_CURRENT);
    Seconds(0.4);
    Dialog* b = Ask("b", DialogShow::OVER_CURRENT);
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(b));
    EXPECT_EQ(dc->current, b);
    Seconds(0.4);
    EXPECT_EQ(AnimState(a), "Idle");

    b->Close();
    Seconds(kHide + 0.05);
    EXPECT_EQ(dc->current, a);
    EXPECT_EQ(AnimState(a), "Show");
    EXPECT_EQ(closed, 0);
}

TEST_F(DialogControllerTest, ReplaceCurrentClosesTheOldOneAndDropsItFromTheStack) {
    Dialog* a = Ask("a", DialogShow::REPLACE_CURRENT);
    Seconds(0.4);
    Dialog* b = Ask("b", DialogShow::REPLACE_CURRENT);
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(dc->current, b);
    EXPECT_EQ(StackMessages(), (std::vector<std::string>{"b"}));
    Seconds(kHide + 0.05);
    // The replaced one has gone without closing the new one or the backdrop.
    EXPECT_EQ(Active("yesNoDialog"), &b->GetNode());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Overlay());

    Seconds(0.4);
    b->Close();
    Seconds(kHide + 0.05);
    EXPECT_EQ(dc->current, nullptr);
    EXPECT_TRUE(dc->dialogs.empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogControllerTest, ReplacingADialogOverAStackedOneBringsTheStackedOneBack) {
    Dialog* a = Ask("a", DialogShow::STACK);
    Ask("b", DialogShow::STACK);
    Dialog* c = Ask("c", DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(StackMessages(), (std::vector<std::string>{"a", "c"}));
    Seconds(0.4);
    c->Close();
    Seconds(kHide + 0.05);
    EXPECT_EQ(dc->current, a);
    EXPECT_TRUE(Visible(a));
    EXPECT_EQ(closed, 0);
}

TEST_F(DialogControllerTest, ShowPreviousWithANewDialogStillTracksItsClosing) {
    Dialog* a = Ask("a", DialogShow::SHOW_PREVIOUS);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dc->current, a);
    EXPECT_EQ(opened, 1);
    Seconds(0.4);
    a->Close();
    Seconds(kHide + 0.05);
    // Never left pointing at a destroyed dialog.
    EXPECT_EQ(dc->current, nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogControllerTest, ClosingTwiceHasNoSecondEffect) {
    Dialog* a = Ask("a", DialogShow::STACK);
    Seconds(0.4);
    Dialog* b = Ask("b", DialogShow::STACK);
    Seconds(0.4);
    int bClosed = 0;
    b->onDialogClosed.Add([&bClosed](Dialog&) { ++bClosed; });
    b->Close();
    Frames(2);
    b->Close();
    dc->CloseCurrentDialog();  // b is still current while it shrinks
    PressKey(Key::Escape);     // the back key during the hide animation
    Seconds(kHide + 0.05);
    EXPECT_EQ(bClosed, 1);
    // The first one is back on top and was not closed by any of it.
    EXPECT_EQ(dc->current, a);
    EXPECT_TRUE(a->IsShowing());
}

TEST_F(DialogControllerTest, TheBackKeyClosesOnlyTheTopDialogAndOnlyIfItAllowsIt) {
    Dialog* a = Ask("a", DialogShow::OVER_CURRENT);
    Seconds(0.4);
    Dialog* b = Ask("b", DialogShow::OVER_CURRENT);
    Seconds(0.4);
    PressKey(Key::Escape);
    EXPECT_FALSE(b->IsShowing());
    EXPECT_TRUE(a->IsShowing());
    Seconds(kHide + 0.05);
    EXPECT_EQ(dc->current, a);
    // The one brought back is not closed by the press that closed the one above it.
    EXPECT_TRUE(a->IsShowing());

    a->enableEscapeToClose = false;
    Seconds(0.4);
    PressKey(Key::Escape);
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(answers.empty());  // the back key is no answer
}

TEST_F(DialogControllerTest, ADialogWhoseAnimatorIsBusyClosesAtOnce) {
    Dialog* a = Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(2);
    ASSERT_EQ(AnimState(a), "Show");  // still popping in
    a->Close();
    EXPECT_EQ(dc->current, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(a->GetNode().IsMarkedForDestroy());
    EXPECT_FALSE(Overlay());
}

TEST_F(DialogControllerTest, ADialogShownWhileItsAnimatorIsBusyCanStillBeClosed) {
    Dialog* a = Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(2);
    Dialog* b = Ask("b", DialogShow::OVER_CURRENT);
    Seconds(0.1);
    b->Close();  // at once: b is still popping in
    // a comes back while its own show animation is still playing.
    ASSERT_EQ(dc->current, a);
    ASSERT_NE(AnimState(a), "Idle");
    EXPECT_TRUE(a->IsShowing());
    a->Close();
    EXPECT_EQ(dc->current, nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(DialogControllerTest, TheBackdropBlocksTouchesBeneathTheCurrentDialog) {
    Tap("belowBtn");
    EXPECT_EQ(belowClicks, 1);
    Dialog* a = Ask("a", DialogShow::OVER_CURRENT);
    Seconds(0.4);
    // Beside the card, over the button beneath: the backdrop takes it.
    TapAt({290, 120});
    Tap("belowBtn");
    EXPECT_EQ(belowClicks, 1);
    EXPECT_FALSE(KeyReachesTheScreen(Key::Return));

    // A dialog left visible under another is beneath the backdrop too.
    const platform::Vec2 lowerNo = Active("noBtn")->WorldRect().Center();
    Ask("b", DialogShow::OVER_CURRENT);
    Seconds(0.4);
    dc->current->GetNode().Find("yesNoDialogCard")->SetAnchoredPosition({0, 300});  // uncover a's buttons
    TapAt(lowerNo);
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(answers.empty());

    dc->CloseCurrentDialog();
    Seconds(kHide + 0.05);
    dc->CloseCurrentDialog();
    Seconds(kHide + 0.05);
    EXPECT_TRUE(KeyReachesTheScreen(Key::Return));
    Tap("belowBtn");
    EXPECT_EQ(belowClicks, 2);
}

TEST_F(DialogControllerTest, CloseDialogClosesOnlyTheCurrentOneOfThatType) {
    Dialog* a = Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(0.4);
    dc->CloseDialog(DialogType::Ok);
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(dc->IsDialogShowing(DialogType::YesNo));
    EXPECT_FALSE(dc->IsDialogShowing(DialogType::Ok));
    dc->CloseDialog(DialogType::YesNo);
    EXPECT_FALSE(a->IsShowing());
}

TEST_F(DialogControllerTest, TheOkButtonRunsItsActionThenCloses) {
    int oks = 0;
    Dialog* d = dc->ShowOkDialog("提示", "完成", DialogCallback::Unowned([&oks] { ++oks; }),
                                 DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    ASSERT_NE(dynamic_cast<OkDialog*>(d), nullptr);
    EXPECT_EQ(MessageOf(d), "完成");
    Seconds(0.4);
    Tap("okBtn");
    EXPECT_EQ(oks, 1);
    Seconds(kHide + 0.05);
    EXPECT_EQ(dc->current, nullptr);
}

TEST_F(DialogControllerTest, AQuestionNeedsAYesNoTemplate) {
    dc->SetTemplate(DialogType::YesNo, dc->baseDialogs[static_cast<std::size_t>(DialogType::Ok)]);
    EXPECT_EQ(Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING), nullptr);
    EXPECT_EQ(dc->current, nullptr);
    dc->SetTemplate(DialogType::Ok, nullptr);
    EXPECT_EQ(dc->ShowDialog(DialogType::Ok, DialogShow::STACK), nullptr);
}

TEST_F(DialogControllerTest, ACopyIsAFreshDialogEveryTime) {
    Dialog* a = Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    const platform::ComponentHandle first = a->Handle();
    Seconds(0.4);
    a->Close();
    Seconds(kHide + 0.05);
    EXPECT_FALSE(first.Alive());  // destroyed, never reused
    Dialog* b = Ask("b", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_TRUE(b->IsShowing());
    EXPECT_EQ(MessageOf(b), "b");
    EXPECT_EQ(AnimState(b), "Show");
}

TEST_F(DialogControllerTest, TheDriverSeesEveryDialogOnTheStack) {
    EXPECT_EQ(engine->Inspect()["dialogs"], (nlohmann::json{{"current", nullptr}, {"stack", nlohmann::json::array()}}));
    Ask("a", DialogShow::STACK);
    dc->ShowDialog(DialogType::Ok, DialogShow::STACK);
    const auto view = engine->Inspect()["dialogs"];
    EXPECT_EQ(view["current"], "Ok");
    ASSERT_EQ(view["stack"].size(), 2u);
    EXPECT_EQ(
        view["stack"][0],
        (nlohmann::json{{"type", "YesNo"}, {"value", 5}, {"showing", false}, {"visible", false}, {"current", false}}));
    EXPECT_EQ(view["stack"][1],
              (nlohmann::json{{"type", "Ok"}, {"value", 6}, {"showing", true}, {"visible", true}, {"current", true}}));
}

TEST_F(DialogControllerTest, TheQuitQuestionsYesEndsTheApplication) {
    ASSERT_NE(QuitGame::instance, nullptr);
    QuitGame::instance->ShowConfirmDialog();  // the home screen's back key: asks nothing
    EXPECT_EQ(dc->current, nullptr);

    dc->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(0.4);
    Tap("noBtn");
    EXPECT_FALSE(engine->QuitRequested());
    Seconds(kHide + 0.05);
    dc->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Seconds(0.4);
    Tap("yesBtn");
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(DialogControllerTest, ADialogDestroyedWithoutClosingLeavesTheStack) {
    Dialog* a = Ask("a", DialogShow::STACK);
    Dialog* b = Ask("b", DialogShow::STACK);
    engine->Destroy(a->GetNode());
    Frames(1);
    EXPECT_EQ(StackMessages(), (std::vector<std::string>{"b"}));
    engine->Destroy(b->GetNode());
    Frames(1);
    EXPECT_EQ(dc->current, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Overlay());
}

TEST_F(DialogControllerTest, ANewScreenStartsWithoutDialogsOrBackdrop) {
    Ask("a", DialogShow::STACK);
    Seconds(0.4);
    engine->LoadScene(0);
    Frames(2);
    ASSERT_NE(DialogController::instance, nullptr);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_FALSE(Overlay());
}

TEST_F(DialogControllerTest, AnOpenDialogRepaintsOnlyWhileItMoves) {
    Ask("a", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    int changed = 0;
    platform::DisplayList last = platform::BuildDisplayList(*engine);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        platform::DisplayList now = platform::BuildDisplayList(*engine);
        if (now != last) ++changed;
        last = std::move(now);
    }
    // The 0.3 s pop is about 18 frames; after it the picture stands still.
    EXPECT_GE(changed, 15);
    EXPECT_LE(changed, 20);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(platform::BuildDisplayList(*engine), last);
    }
}

}  // namespace
