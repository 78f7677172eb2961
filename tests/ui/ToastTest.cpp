/*
 * Checks the toast's queue, timing, size and legibility on a live engine. The fixture makes one
 * toast from the persistent template, and the tests send it messages, move time on and read what
 * is on screen through Shown. The colour helpers turn packed pixels into contrast ratios, used
 * once on the palette alone and once on the pixels of the picture behind the text.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "ui/Palette.h"
#include "ui/PersistentObjects.h"
#include "ui/Toast.h"

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(platform::Color c) {
    // Undoes the display encoding of one channel between 0 and 1: a straight line near black, a
    // power curve above it. Black stays 0 and full brightness stays 1.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(platform::Color a, platform::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour always goes on top, so the order of arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, the largest ratio there is; alpha plays no part.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Alpha sits in the top byte: 0xFF102030 becomes red 16, green 32, blue 48 and alpha 1.0. Only
// alpha is scaled to the range 0 to 1 here.
platform::Color PixelColor(std::uint32_t argb) {
    return platform::Color::Rgb(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                static_cast<int>(argb & 0xFF), static_cast<float>(argb >> 24) / 255.0f);
}

class ToastTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Node& tmpl = AddPersistentTemplate(engine->SceneRoot());
        platform::Node& holder = engine->Instantiate(tmpl, &engine->PersistentRoot());
        // The copy is switched on before Toast::instance is read.
        holder.SetActive(true);
        toast = Toast::instance;
        ASSERT_NE(toast, nullptr);
        Frames(1);
    }
    // An empty string means that nothing is visible. A message that is fading out still counts as
    // shown.
    std::string Shown() const {
        const platform::Node* text = toast->messageTransform;
        if (text == nullptr || !text->ActiveInHierarchy()) return "";
        return text->GetComponent<platform::Text>()->GetText();
    }
    Toast* toast = nullptr;
};

TEST_F(ToastTest, StartsHiddenAndShowsQueuedMessagesOneAfterAnother) {
    EXPECT_EQ(Shown(), "");
    toast->ShowMessage("第一条", 1.0f);
    toast->ShowMessage("第二条", 0.5f);
    EXPECT_EQ(Shown(), "第一条");
    // The first message went straight to the screen, so only the second one is waiting.
    EXPECT_EQ(toast->queue.size(), 1u);
    Seconds(0.9);
    EXPECT_EQ(Shown(), "第一条");
    // Up for 1 s, then 1 s of hiding (still on screen, fading) before the next one.
    Seconds(1.0);
    EXPECT_EQ(Shown(), "第一条");
    // Now at 2.1 s, past the first message's 1 s and its 1 s of hiding. The second has 0.5 s and 1
    // s from there, so it is gone by about 3.5 s, before the check at 3.7 s.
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
    const float shortWidth = toast->backgroundTransform->Layout().sizeDelta.x;
    // Waits out the first message completely; otherwise the second would be queued and the old
    // width measured again.
    Seconds(2.2);
    toast->ShowMessage("一条长得多的消息文字", 1.0f);
    Frames(1);
    const float longWidth = toast->backgroundTransform->Layout().sizeDelta.x;
    EXPECT_GT(shortWidth, 30.0f);
    // Ten characters against one: the factor is 4 and not 10 because a fixed margin would weigh
    // more on the short text.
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
    // The messages take 0 to 1.5 s, 1.5 to 4.5 s and 4.5 to 6.5 s. At 1.2 s the hiding animation
    // has already ended, yet the first message keeps its place until its full second is over.
    const Expect timeline[] = {
        {0.25, "一", "Shown"}, {1.2, "一", "Hidden"}, {1.6, "二", "Shown"},  {3.4, "二", "Shown"},
        {3.7, "二", "Hiding"}, {4.6, "三", "Shown"},  {5.6, "三", "Hiding"}, {6.6, "", "Hidden"},
    };
    double now = 0.0;
    for (const Expect& e : timeline) {
        // Times in the table count from the start, so only the difference to the previous row is
        // waited.
        Seconds(e.at - now);
        now = e.at;
        SCOPED_TRACE(e.at);
        EXPECT_EQ(Shown(), e.shown);
        EXPECT_EQ(toast->anim->CurrentStateName(), e.animState);
    }
    EXPECT_FALSE(toast->IsShowing());
}

TEST(ToastColours, TheTextStandsOutFromBothEndsOfTheBackingGradient) {
    // 4.5 is the guidelines' minimum for text of normal size. Contrast ignores alpha, so the ratio
    // holds only for an opaque backing, which is checked as well.
    for (const platform::Color backing : {ui::palette::kToast.top, ui::palette::kToast.bottom}) {
        EXPECT_GE(Contrast(ui::palette::kToastText, backing), 4.5);
        EXPECT_FLOAT_EQ(backing.a, 1.0f);
    }
}

// Whatever lies beneath (a button's label, a bright backdrop), the line sits on
// pixels of the backing alone: opaque once shown, every one dark enough for the text.
TEST_F(ToastTest, AShownMessageSitsOnAnOpaqueBackingThatKeepsItsContrast) {
    toast->ShowMessage("你获得了 120 宝石", 2.0f);
    // Past the showing animation but well within the message's 2 s.
    Seconds(0.5);
    const platform::Node& background = *toast->backgroundTransform;
    const auto& text = *toast->messageTransform->GetComponent<platform::Text>();
    EXPECT_EQ(text.GetColor(), ui::palette::kToastText);
    // One translucent group anywhere above the backing would let the scene shine through, so the
    // walk goes up to the root.
    for (const platform::Node* n = &background; n != nullptr; n = n->Parent()) {
        if (const auto* group = n->GetComponent<platform::Group>()) {
            EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f) << n->Name();
        }
    }

    const auto& image = *background.GetComponent<platform::Image>();
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
    ASSERT_NE(image.GetPicture(), nullptr);
    const platform::PixelImage& pic = *image.GetPicture();
    // The text's band: the picture's height less its rounded rim, its whole width between the corners.
    double worst = 100.0;
    for (int y = pic.slice; y < pic.height - pic.slice; ++y) {
        for (int x = 2; x < pic.width - 2; ++x) {
            const platform::Color c = PixelColor(pic.pixels[static_cast<std::size_t>(y * pic.width + x)]);
            ASSERT_FLOAT_EQ(c.a, 1.0f) << "see-through at " << x << "," << y;
            // Starts from 100, above the possible maximum of 21, so the first pixel replaces it
            // and the darkest or lightest outlier decides.
            worst = std::min(worst, Contrast(text.GetColor(), c));
        }
    }
    EXPECT_GE(worst, 4.5);
}

TEST_F(ToastTest, TheDriverSeesTheMessageAndTheQueue) {
    toast->ShowMessage("宝石不足", 1.0f);
    toast->ShowMessage("下一条", 1.0f);
    // Read without running a frame: the view already tells the visible message from the waiting
    // one.
    const auto view = engine->Inspect()["toast"];
    EXPECT_EQ(view["text"], "宝石不足");
    EXPECT_EQ(view["showing"], true);
    EXPECT_EQ(view["queue"], nlohmann::json::array({"下一条"}));
}

}  // namespace
