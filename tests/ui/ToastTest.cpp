#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "ui/PersistentObjects.h"
#include "ui/Toast.h"

namespace {

class ToastTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Node& tmpl = AddPersistentTemplate(engine->SceneRoot());
        platform::Node& holder = engine->Instantiate(tmpl, &engine->PersistentRoot());
        holder.SetActive(true);
        toast = Toast::instance;
        ASSERT_NE(toast, nullptr);
        Frames(1);
    }
    std::string Shown() const {
        const platform::Node* text = toast->messageTransform;
        if (text == nullptr || !text->ActiveInHierarchy()) return "";
        return text->GetComponent<platform::Text>()->text;
    }
    Toast* toast = nullptr;
};

TEST_F(ToastTest, StartsHiddenAndShowsQueuedMessagesOneAfterAnother) {
    EXPECT_EQ(Shown(), "");
    toast->ShowMessage("第一条", 1.0f);
    toast->ShowMessage("第二条", 0.5f);
    EXPECT_EQ(Shown(), "第一条");
    EXPECT_EQ(toast->queue.size(), 1u);
    Seconds(0.9);
    EXPECT_EQ(Shown(), "第一条");
    // Up for 1 s, then 1 s of hiding (still on screen, fading) before the next one.
    Seconds(1.0);
    EXPECT_EQ(Shown(), "第一条");
    Seconds(0.2);
    EXPECT_EQ(Shown(), "第二条");
    Seconds(1.6);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(toast->IsShowing());
    EXPECT_TRUE(toast->queue.empty());
}

TEST_F(ToastTest, BackgroundFitsTheTextOnTheNextFrame) {
    toast->ShowMessage("短", 1.0f);
    Frames(1);
    const float shortWidth = toast->backgroundTransform->layout.sizeDelta.x;
    Seconds(2.2);
    toast->ShowMessage("一条长得多的消息文字", 1.0f);
    Frames(1);
    const float longWidth = toast->backgroundTransform->layout.sizeDelta.x;
    EXPECT_GT(shortWidth, 30.0f);
    EXPECT_GT(longWidth, shortWidth * 4);
}

TEST_F(ToastTest, ThreeMessagesSentAtOnceEachStayTheirOwnTimeThenTakeASecondToLeave) {
    toast->ShowMessage("一", 0.5f);
    toast->ShowMessage("二", 2.0f);
    toast->ShowMessage("三", 1.0f);
    // When each one comes on screen and when it has left: its time, then 1 s of fading.
    struct Expect {
        double at;
        const char* shown;
        const char* animState;
    };
    const Expect timeline[] = {
        {0.25, "一", "Shown"}, {1.2, "一", "Hidden"}, {1.6, "二", "Shown"},  {3.4, "二", "Shown"},
        {3.7, "二", "Hiding"}, {4.6, "三", "Shown"},  {5.6, "三", "Hiding"}, {6.6, "", "Hidden"},
    };
    double now = 0.0;
    for (const Expect& e : timeline) {
        Seconds(e.at - now);
        now = e.at;
        SCOPED_TRACE(e.at);
        EXPECT_EQ(Shown(), e.shown);
        EXPECT_EQ(toast->anim->CurrentStateName(), e.animState);
    }
    EXPECT_FALSE(toast->IsShowing());
}

TEST_F(ToastTest, TheDriverSeesTheMessageAndTheQueue) {
    toast->ShowMessage("金币不足", 1.0f);
    toast->ShowMessage("下一条", 1.0f);
    const auto view = engine->Inspect()["toast"];
    EXPECT_EQ(view["text"], "金币不足");
    EXPECT_EQ(view["showing"], true);
    EXPECT_EQ(view["queue"], nlohmann::json::array({"下一条"}));
}

}  // namespace
