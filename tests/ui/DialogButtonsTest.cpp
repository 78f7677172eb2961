// The buttons that open dialogs and links: each plays the click and does its one thing.

#include <string>

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Log.h"
#include "progress/ConfigController.h"
#include "ui/DialogButtons.h"
#include "ui/DialogFixture.h"
#include "ui/LinkButtons.h"

namespace {

class DialogButtonsTest : public dialogtest::DialogTest {
protected:
    // A button of class B on a node of the screen, clicked as a touch would.
    template <class B>
    B& Place() {
        platform::Node& n = engine->SceneRoot().CreateChild("button");
        n.AddComponent<platform::Button>();
        auto& b = n.AddComponent<B>();
        Frames(1);
        return b;
    }
    template <class B>
    void Click(B& b) {
        b.Target()->Press();
        b.Target()->Release(true);
        Frames(1);
    }
};

TEST_F(DialogButtonsTest, PauseButtonReplacesTheCurrentDialogWithThePauseDialog) {
    auto& pause = Place<ButtonPause>();
    ASSERT_NE(dc->ShowOkDialog("提示", "消息", nullptr, DialogShow::STACK), nullptr);
    Seconds(0.5);
    Click(pause);
    Seconds(0.5);
    ASSERT_NE(dc->current, nullptr);
    EXPECT_EQ(dc->current->dialogType, DialogType::Pause);
    // The replaced dialog is gone from the stack.
    EXPECT_EQ(dc->dialogs.size(), 1u);
}

TEST_F(DialogButtonsTest, OpenDialogButtonShowsItsTypeWithItsOption) {
    auto& open = Place<ButtonOpenDialog>();
    open.dialogType = DialogType::Ok;
    open.dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
    Click(open);
    Seconds(0.5);
    ASSERT_NE(dc->current, nullptr);
    EXPECT_EQ(dc->current->dialogType, DialogType::Ok);
    Dialog* first = dc->current;
    Click(open);
    Seconds(0.5);
    EXPECT_EQ(dc->current, first);
    EXPECT_EQ(dc->dialogs.size(), 1u);
}

TEST_F(DialogButtonsTest, LinkButtonsOpenTheStorePageAndTheDeveloperPage) {
    auto& rate = Place<ButtonRate>();
    auto& more = Place<ButtonMoreGames>();
    engine->log().Drain();
    Click(rate);
    EXPECT_TRUE(engine->log().Contains("open link https://play.google.com/store/apps/details?id=com.brickfall.app"));
    Click(more);
    EXPECT_TRUE(engine->log().Contains("open link " + ConfigController::Config().developerLinkGooglePlay));
}

}  // namespace
