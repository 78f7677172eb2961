// The ad layer's overlay: canvas fitting, toasts, the notice panels and their
// per-channel looks, the channel buttons and the test display.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/ZorArt.h"
#include "ads/ZorBtn.h"
#include "ads/ZorGlobal.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorPanel.h"
#include "ads/ZorTestAds.h"
#include "ads/ZorTools.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/InputStack.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/TextLines.h"
#include "platform/sdl/FontTextMeasure.h"
#include "platform/sdl/SdlPainter.h"
#include "support/ScopedEnv.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"

namespace {

using platform::Node;
using platform::Vec2;
using ZorType::Channel;

// Drives the ad overlay on a real engine, one fresh engine per channel or screen, and checks its
// scale, its toast, the looks and text of its notice panels, the channel buttons and the drawing
// of pictures on demand. A test writes its ad records and picks a screen before Start, because the
// engine and the overlay are built there; later it reaches the overlay through Tools(). Taps go in
// as pointer positions, and their effect is read back from the manager's request list, the
// recorded SDK calls, the node tree or painted pixels. Tests that start a second engine call
// TearDown first and must take their references to the overlay afresh.
class OverlayTest : public adtest::AdFixture {
protected:
    // Looks the overlay up by name on the current engine at each call, so it is right after a
    // restart too. A reference held from before TearDown belongs to the engine that is gone.
    ZorTools& Tools() {
        Node* n = engine->FindNode(ZorTools::OBJECT_NAME);
        EXPECT_NE(n, nullptr);
        return *n->GetComponent<ZorTools>();
    }
    // Press and release go into separate frames, so each is handled by a Step of its own. It takes
    // a point where the fixture's Click takes a name, which suits nodes held by reference and
    // buttons that share one name.
    void Tap(Vec2 p) {
        engine->input().QueuePointer(p, true);
        Frames(1);
        engine->input().QueuePointer(p, false);
        Frames(1);
    }
    // The touch is delivered by position: whatever lies on top at the centre gets it, which need
    // not be this node. The tests of covered buttons rely on that.
    void TapNode(const Node& n) { Tap(n.WorldRect().Center()); }
};

// A screen of 1080 x 1920 needs no correction. At 2400 the longer side exceeds 1920 by 480, and
// 480 / 2400 agrees with the expected 0.2; the landscape case gives the same, so orientation does
// not count.
TEST(ZorToolsMatch, TheMatchFactorFollowsTheLongerSide) {
    EXPECT_FLOAT_EQ(ZorTools::MatchFactor({1080, 1920}), 0.0f);
    EXPECT_FLOAT_EQ(ZorTools::MatchFactor({1080, 2400}), 0.2f);
    EXPECT_FLOAT_EQ(ZorTools::MatchFactor({2400, 1080}), 0.2f);
    // Matching the width lays the 1080-wide reference over the design width.
    EXPECT_FLOAT_EQ(ZorTools::CanvasScale(0.0f), platform::Engine::kDesignWidth / ZorTools::REFERENCE_WIDTH);
    // The other end of the factor's range: at 1 the height alone decides the scale.
    EXPECT_FLOAT_EQ(ZorTools::CanvasScale(1.0f), platform::Engine::kDesignHeight / ZorTools::REFERENCE_HEIGHT);
}

TEST_F(OverlayTest, TheOverlayReadsTheScreenItRunsOn) {
    Start(Channel::OPPO);
    EXPECT_FLOAT_EQ(Tools().matchWidthOrHeight, 0.0f);  // the headless screen is 1080 x 1920
    // Start builds the new engine before the assignment to the fixture's pointer destroys the old
    // one. Resetting first keeps the two from being alive at the same time.
    adtest::AdFixture::TearDown();
    // Start hands this size to the device before it initialises the ads, so setting it afterwards
    // would not change the factor the overlay computes on starting.
    screen = Vec2{1080, 2400};
    Start(Channel::OPPO);
    EXPECT_FLOAT_EQ(Tools().matchWidthOrHeight, 0.2f);
    EXPECT_FLOAT_EQ(Tools().canvas->Layout().scale.x, ZorTools::CanvasScale(0.2f));
}

TEST_F(OverlayTest, AToastShowsAtSize70AndGoesAwayInRealTime) {
    // The failure text follows the device's language: checked under both locales it has texts for.
    struct Case {
        const char* locale;
        const char* text;
    };
    for (const Case& c : {Case{"zh_CN.UTF-8", "广告加载失败"}, Case{"en_US.UTF-8", "Advertisement request failed"}}) {
        SCOPED_TRACE(c.locale);
        // Set before Start and held for the whole round, so the locale is in place both when the
        // engine comes up and when the failure text is chosen. LC_ALL is used because it overrides
        // LANG and the single LC_ variables.
        const testsupport::ScopedEnv locale("LC_ALL", c.locale);
        adtest::AdFixture::TearDown();
        Record("OPPO", "v", {{"kind", "OPPOData"}, {"adType", "initRewardVideo"}, {"showKey", "video"}, {"param", 5}});
        Start(Channel::OPPO);
        ZorMoxaAdManager::instance->ShowAD("video", nullptr);
        Frames(1);
        // The "5" is the param of the record written above, so the failure concerns the video just
        // asked for.
        Sdk("onAdFailed", "140", "5");
        Node* toast = Tools().canvas->Find("zorToast");
        ASSERT_NE(toast, nullptr);
        const auto* text = toast->GetComponentInChildren<platform::Text>();
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_FLOAT_EQ(text->GetFontSize(), 70.0f);
        engine->time().timeScale = 0.0f;  // as while an interstitial holds game time
        // 2.6 s are 156 frames of 1/60 s. With the time scale at 0 game time stands still
        // throughout, so only a timer on real time can take the toast away.
        Seconds(2.6);
        // Searched for again by name, since the pointer from above must not be used once the toast
        // has been removed.
        EXPECT_EQ(Tools().canvas->Find("zorToast"), nullptr);
    }
}

TEST_F(OverlayTest, NoticePanelsTakeTheirChannelsLook) {
    struct Case {
        Channel channel;
        int slot;  // -1: the look preset in the layout
    };
    // The slot is an index into the template's configs, 0 to 4 for the five channels with a look
    // of their own. The channels marked -1 are expected to fall back to the template's single
    // config.
    for (const Case& c :
         {Case{Channel::HUAWEI, 0}, Case{Channel::XIAOMI, 1}, Case{Channel::VIVO, 2}, Case{Channel::OPPO, 3},
          Case{Channel::P_4399, 4}, Case{Channel::NONE, -1}, Case{Channel::TOPON, -1}, Case{Channel::P_233, -1}}) {
        SCOPED_TRACE(ZorType::ChannelName(c.channel));
        adtest::AdFixture::TearDown();
        Start(c.channel);
        ZorTools& tools = Tools();
        // This is the template, which holds all the looks; the panel on screen is a separate
        // object, privacyPolicyObj, made by the show. Expected values come from the first and
        // actual values from the second.
        const ZorPanel& preset = *tools.privacyPolicy->GetComponent<ZorPanel>();
        engine->SendMessage("ZorTools", "ShowPrivacyPolicy", "");
        ASSERT_NE(tools.privacyPolicyObj, nullptr);
        const auto& panel = *tools.privacyPolicyObj->GetComponent<ZorPrivacyPolicy>();
        const ZorPanelConfig& expected = c.slot < 0 ? preset.config : preset.configs[static_cast<std::size_t>(c.slot)];
        ASSERT_NE(expected.panel.Get(), nullptr);
        EXPECT_EQ(panel.panel->GetPicture(), expected.panel.Get());
        // The look's text, flowed to the text area: only line breaks are added.
        const auto unbroken = [](std::string t) { return std::erase(t, '\n'), t; };
        // Breaks are taken out of both sides, as the look's own text may contain some. Anything
        // else that differs, such as a space dropped at a wrap, still fails.
        EXPECT_EQ(unbroken(panel.content->GetText()), unbroken(expected.content));
        EXPECT_EQ(panel.content->GetColor(),
                  expected.color == ZorWordColor::WHITE ? platform::Color::White() : platform::Color::Black());
        // At native size, scaled up to 0.8 of the overlay's width.
        EXPECT_EQ(panel.panel->GetNode().Layout().sizeDelta, (Vec2{zorart::NOTICE_WIDTH, zorart::NOTICE_HEIGHT}));
        // With the 1080-wide reference the card should span 864 units. The size stays native, as
        // checked above, so the scale alone brings it to that width.
        EXPECT_FLOAT_EQ(panel.panel->GetNode().Layout().scale.x, 0.8f * ZorTools::REFERENCE_WIDTH / zorart::NOTICE_WIDTH);
        // The text area takes the look's insets.
        const platform::RectLayout& mask = panel.maskView->GetNode().Layout();
        // The insets of both sides are summed and taken off, hence the minus signs: a look with 40
        // on the left and 60 on the right would give a width delta of -100.
        EXPECT_EQ(mask.sizeDelta, (Vec2{-static_cast<float>(expected.left + expected.right),
                                        -static_cast<float>(expected.top + expected.bottom)}));
    }
}

// A notice's text, flowed with the font the painter draws with, is not cut
// by its card at any of the four shapes: painted with every text's clip opened
// to the whole screen, the screen is the same.
TEST_F(OverlayTest, NoticeTextIsNotCutByItsCardAtAnyShape) {
    platform::Log log(false);
    const platform::sdl::FontTextMeasure measure(log);
    ASSERT_TRUE(measure.HasFont());
    // Reaches from -8000 to 8000 on both axes, far past the largest side used here (1600), so a
    // text with this clip is not cut at all.
    const platform::Rect everywhere{-8000, -8000, 16000, 16000};
    for (const Channel channel : {Channel::OPPO, Channel::VIVO}) {
        for (const Vec2 shape : {Vec2{720, 1280}, Vec2{720, 1600}, Vec2{960, 1280}, Vec2{1280, 720}}) {
            for (const bool privacy : {true, false}) {
                SCOPED_TRACE(std::string(ZorType::ChannelName(channel)) + " " + std::to_string(static_cast<int>(shape.x)) +
                             "x" + std::to_string(static_cast<int>(shape.y)) + (privacy ? " privacy" : " age rating"));
                adtest::AdFixture::TearDown();
                screen = shape;
                Start(channel);
                // The size is given twice: `screen` reaches the device inside Start, where the
                // overlay reads it, and this call tells the engine itself.
                engine->SetScreenSize(shape);
                // Must come before the panel is shown, since the notice is to be broken into lines
                // with the painter's font. Measured any other way, the lines could differ in width
                // from what is painted.
                engine->SetTextMeasure(&measure);
                Frames(1);
                if (privacy) Tools().ShowPrivacyPolicy();
                else Tools().ShowAgeAppropriateTips();
                Frames(1);
                const Node* shown = privacy ? Tools().privacyPolicyObj : Tools().AgeAppropriateTipsObj;
                ASSERT_NE(shown, nullptr);
                const std::string& notice = shown->GetComponent<ZorPanel>()->content->GetText();
                ASSERT_GT(platform::LineCount(notice), 3) << "the notice is flowed into lines";
                // Every line fits the text's box as measured, a hanging closing sign included.
                const auto& text = *shown->GetComponent<ZorPanel>()->content;
                // The width comes from the text's own node, and the lines below are measured at
                // the text's own font size, so the two can be compared directly.
                const float boxWidth = text.GetNode().Size().x;
                platform::ForEachLine(notice, [&](std::string_view line) {
                    EXPECT_LE(measure.Width(std::string(line), text.GetFontSize(), false), boxWidth) << line;
                });

                platform::DisplayList list;
                platform::BuildDisplayList(*engine, list);
                const int w = static_cast<int>(shape.x), h = static_cast<int>(shape.y);
                auto painter = platform::sdl::SdlPainter::Offscreen(w, h);
                painter->Paint(list);
                // Taken before the loop below alters the same list. The second painting differs
                // only in its text clips, so any pixel that changes was cut off by a clip.
                const auto asPainted = painter->OffscreenPixels();
                bool found = false;
                for (platform::DrawCmd& cmd : list) {
                    if (cmd.kind != platform::DrawCmd::Kind::Text) continue;
                    // Guards against an empty success: if the notice were not among the commands,
                    // both paintings would agree without having tested it.
                    found = found || cmd.text == notice;
                    cmd.clip = everywhere;
                }
                EXPECT_TRUE(found) << "the notice is painted";
                auto open = platform::sdl::SdlPainter::Offscreen(w, h);
                open->Paint(list);
                EXPECT_TRUE(open->OffscreenPixels() == asPainted) << "a text is cut by its clip";
                // The measure is a local of this test while the engine lives on until the
                // fixture's TearDown, so the engine must let go of the pointer first.
                engine->SetTextMeasure(nullptr);
            }
        }
    }
}

TEST_F(OverlayTest, APanelIsMadeOnceClosedByItsButtonAndShownAgain) {
    Start(Channel::OPPO);
    ZorTools& tools = Tools();
    tools.ShowAgeAppropriateTips();
    Node* made = tools.AgeAppropriateTipsObj;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Layout().sizeDelta, (Vec2{0, 0}));
    EXPECT_EQ(made->Layout().anchorMax, (Vec2{1, 1}));
    Frames(1);
    // Closing only deactivates the panel. The node stays alive, which is why `made` may still be
    // used below and the second show can return the same object.
    TapNode(*made->Find("ageClose"));
    EXPECT_FALSE(made->ActiveSelf());
    // Spoils the scale on purpose, so that the check for 1 below proves the second show resets it.
    made->SetScale({0.5f, 0.5f});
    tools.ShowAgeAppropriateTips();
    EXPECT_EQ(tools.AgeAppropriateTipsObj, made);
    EXPECT_TRUE(made->ActiveSelf());
    EXPECT_EQ(made->Layout().scale, (Vec2{1, 1}));
}

// The target is 0.8 of the overlay's width, 864 for the 1080 reference. A picture 1000 wide
// exceeds it, and fitting it would mean shrinking to 0.864; the expected scale of 1 shows that
// panels are only ever enlarged here.
TEST_F(OverlayTest, APanelLargerThanTheTargetKeepsItsNativeSize) {
    Start(Channel::NONE);
    auto big = std::make_shared<platform::PixelImage>();
    big->width = 1000;
    big->height = 1200;
    big->pixels.assign(1000u * 1200u, 0xFFFFFFFFu);
    auto node = std::make_unique<Node>("bigPanel");
    auto& tips = node->AddComponent<ZorAgeAppropriate>();
    tips.config.panel = platform::Picture(big);
    Node& card = node->CreateChild("card");
    tips.panel = &card.AddComponent<platform::Image>();
    tips.content = &card.CreateChild("text").AddComponent<platform::Text>();
    tips.close = &card.CreateChild("x").AddComponent<platform::Image>();
    // Joining the live canvas is what sets the panel up: the checks follow without a frame in
    // between. The picture, card, text and close button therefore have to be assigned while the
    // node is still detached.
    Tools().canvas->AddChild(std::move(node));
    EXPECT_EQ(card.Layout().sizeDelta, (Vec2{1000, 1200}));
    EXPECT_EQ(card.Layout().scale, (Vec2{1, 1}));
}

// A button of another channel keeps or loses its visibility and does nothing
// on click; a tapped object still reacts, whatever its channel.
TEST_F(OverlayTest, ButtonsOfAnotherChannel) {
    Record("VIVO", "k", {{"kind", "VIVOData"}, {"adType", "initNativePatch"}, {"showKey", "k"}, {"param", 3}});
    ZorMoxaAdManager& m = Start(Channel::VIVO);
    const auto make = [&](const std::string& name, bool isActive, UseType use, Vec2 pos) -> Node& {
        auto n = std::make_unique<Node>(name);
        // The buttons are 80 wide and placed 100 apart, so a tap on the centre of one cannot land
        // on its neighbour.
        n->Place({0, 0}, pos, {80, 80}, {0, 0});
        n->AddComponent<platform::Image>();
        auto& b = n->AddComponent<ZorBtn>();
        // The game runs on VIVO, so this makes each button foreign to it, while key "k" does have
        // a record on the running channel. A missing request then comes from the button's channel
        // and not from an unknown key.
        b.channel = Channel::OPPO;
        b.isActive = isActive;
        b.useType = use;
        b.btnType = BtnType::AD_CLICK_EVENT;
        b.key = "k";
        return engine->SceneRoot().AddChild(std::move(n));
    };
    Node& hidden = make("hidden", false, UseType::UGUI, {0, 0});
    Node& shown = make("shown", true, UseType::UGUI, {100, 0});
    Node& tapped = make("tapped", true, UseType::COLLISION, {200, 0});
    Frames(1);
    // Empties the list of whatever was asked for during start-up, so the later reads hold the
    // taps' requests alone.
    m.TakeRequests();
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_EQ(shown.GetComponent<platform::Button>(), nullptr) << "no click action registered";
    TapNode(shown);
    EXPECT_TRUE(m.TakeRequests().empty());
    TapNode(tapped);
    EXPECT_EQ(m.TakeRequests(), std::vector<std::string>{"k"});
}

// Takes every touch beneath its node off the screen while it is up, drawing
// nothing there: only the input stack keeps a touch from what lies beneath.
class Cover : public platform::ComponentT<Cover>, public platform::InputHandler {
public:
    // The registration is held in a member, so it lives as long as the component. Awake waits for
    // the node to become active, which lets the test place a cover that blocks nothing until its
    // case opens it.
    void Awake() override { input = GetEngine().inputStack().Push(*this, *this, platform::InputLayer::Offer); }
    platform::PointerVerdict OnPointerDown(const Node* hit) override { return platform::CoverBeneath(GetNode(), hit); }
    platform::InputRegistration input;
};

// A tapped object hears its taps through the input stack like every control:
// beneath an offer, a dialog or a notice panel it does not react, while one
// drawn over the dialog (on the overlay) still does.
TEST_F(OverlayTest, ATappedButtonReactsOnlyWhenNothingCoversIt) {
    Record("OPPO", "k", {{"kind", "OPPOData"}, {"adType", "initNativePatch"}, {"showKey", "k"}, {"param", 3}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    const auto tapped = [](Node& parent, const std::string& name, Vec2 pos) -> Node& {
        auto n = std::make_unique<Node>(name);
        n->Place({0.5f, 0.5f}, pos, {80, 80});
        n->AddComponent<platform::Image>();
        auto& b = n->AddComponent<ZorBtn>();
        b.useType = UseType::COLLISION;
        b.btnType = BtnType::AD_CLICK_EVENT;
        b.key = "k";
        return parent.AddChild(std::move(n));
    };
    Node& page = engine->SceneRoot().CreateChild("page");
    page.Stretch();
    Node& beneath = tapped(page, "beneath", {-150, -300});
    Node& cover = engine->SceneRoot().CreateChild("offer");
    cover.Stretch();
    // Switched off before the component is added, so that the cover does not register its input
    // while the first case, with nothing on top, is checked.
    cover.SetActive(false);
    cover.AddComponent<Cover>();
    DialogController& dialogs = ui::AddDialogs(engine->SceneRoot());
    // Placed on the overlay's canvas and not in the scene, so it is drawn above the dialogs. It
    // also lies clear of `beneath`, so each tap tests one button.
    Node& over = tapped(*Tools().canvas, "over", {0, -700});
    Frames(2);
    m.TakeRequests();

    // `open` is a plain function pointer, so the lambdas below may capture nothing and receive all
    // they need as arguments. The two lists are the requests expected from a tap on each button
    // while that cover is up.
    struct Case {
        const char* cover;
        void (*open)(platform::Engine&, Node& offer, DialogController&);
        std::vector<std::string> beneath, over;
    };
    const Case cases[] = {
        {"nothing", [](platform::Engine&, Node&, DialogController&) {}, {"k"}, {"k"}},
        {"an offer", [](platform::Engine&, Node& offer, DialogController&) { offer.SetActive(true); }, {}, {"k"}},
        {"a dialog",
         [](platform::Engine&, Node&, DialogController& d) {
             d.ShowYesNoDialog("", "?", nullptr, nullptr, DialogShow::STACK);
         },
         {},
         {"k"}},
        {"the privacy notice",
         [](platform::Engine& e, Node&, DialogController&) {
             // The notice opens on the overlay as well, above the button placed there. This is
             // therefore the one case in which neither button reacts.
             e.SendMessage(ZorTools::OBJECT_NAME, "ShowPrivacyPolicy", "");
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        c.open(*engine, cover, dialogs);
        // Half a second, 30 frames, lets the cover finish opening before the taps; the requests
        // made meanwhile are then dropped.
        Seconds(0.5);
        m.TakeRequests();
        TapNode(beneath);
        EXPECT_EQ(m.TakeRequests(), c.beneath) << "beneath";
        TapNode(over);
        EXPECT_EQ(m.TakeRequests(), c.over) << "over";
        // Everything down again for the next case.
        cover.SetActive(false);
        dialogs.CloseCurrentDialog();
        // The panel does not exist until the last case has shown it, so the pointer is null in the
        // earlier rounds.
        if (Node* panel = Tools().privacyPolicyObj) panel->SetActive(false);
        Seconds(0.5);
    }
}

TEST_F(OverlayTest, ButtonsOfThisChannelActOnClick) {
    Record("OPPO", "a", {{"kind", "OPPOData"}, {"adType", "initInterstitialAd"}, {"showKey", "a"}, {"param", 8}});
    Record("OPPO", "b", {{"kind", "OPPOData"}, {"adType", "initNativePatch"}, {"showKey", "b"}, {"param", 9}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    // An empty lastCall means that the SDK calls are not checked for that type, as with the two
    // notice buttons.
    struct Case {
        BtnType type;
        std::vector<std::string> requests;
        std::string lastCall;
    };
    float x = 0;
    for (const Case& c :
         {Case{BtnType::AD_CLICK_EVENT, {"a"}, "showInterstitialAd"}, Case{BtnType::MORE_GAME, {}, "jump"},
          Case{BtnType::PRIVACY, {}, ""}, Case{BtnType::AGE, {}, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto n = std::make_unique<Node>("btn");
        n->Place({0, 0}, {x, 0}, {80, 80}, {0, 0});
        // Buttons of earlier rounds stay in the scene, so each new one moves 100 further along to
        // be tapped alone.
        x += 100;
        n->AddComponent<platform::Image>();
        auto& b = n->AddComponent<ZorBtn>();
        b.btnType = c.type;
        b.key = "a";
        // The key to be asked for after the ad of `key` is answered. The first case expects only
        // "a" on the click, which shows that "b" is held back until then.
        b.callBack = "b";
        Node& node = engine->SceneRoot().AddChild(std::move(n));
        Frames(1);
        m.TakeRequests();
        NewCalls();
        TapNode(node);
        Frames(1);
        EXPECT_EQ(m.TakeRequests(), c.requests);
        const auto calls = NewCalls();
        if (!c.lastCall.empty()) {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back(), c.lastCall);
        }
        // A notice panel opened; closed again so it does not cover the next button.
        Node* panel = c.type == BtnType::PRIVACY ? Tools().privacyPolicyObj
                      : c.type == BtnType::AGE   ? Tools().AgeAppropriateTipsObj
                                                 : nullptr;
        if (c.type == BtnType::PRIVACY || c.type == BtnType::AGE) {
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->ActiveSelf());
            panel->SetActive(false);
        }
    }
    // The second key follows the first one's answer.
    Sdk("onAdClose", "30", "8");
    // The close message carries 8, the param of record "a", which was requested in the first
    // round. Its follow-up has thus survived the clicks on the three other buttons.
    EXPECT_EQ(m.TakeRequests(), std::vector<std::string>{"b"});
}

TEST_F(OverlayTest, AnAccompanyingButtonRequestsEachTimeItIsShown) {
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    Node& n = engine->SceneRoot().CreateChild("accompanying");
    auto& b = n.AddComponent<ZorBtn>();
    b.btnType = BtnType::ACCOMPANYING;
    b.key = "flo";
    Frames(2);
    n.SetActive(false);
    Frames(2);
    n.SetActive(true);
    Frames(2);
    // One request for the first show and one for the second; hiding adds none. No record is
    // written for "flo", so the list holds keys that were asked for whether or not an ad stands
    // behind them.
    EXPECT_EQ(m.TakeRequests(), (std::vector<std::string>{"flo", "flo"}));
}

// Off Android the desktop's stand-in activity draws the SDK's ads on the test
// display: its interstitial holds game time until its close button reports
// the close, which reaches the game as the SDK's message on the next frame.
TEST_F(OverlayTest, TheTestDisplayStandsInForTheSdk) {
    Record("OPPO", "i",
           {{"kind", "OPPOData"},
            {"adType", "initNativeInterstitialAd"},
            {"showKey", "nat"},
            {"param", 1202},
            {"isPause", true}});
    Record("OPPO", "b", {{"kind", "OPPOData"}, {"adType", "initNativeBanner"}, {"showKey", "ban"}, {"param", 4}});
    standIn = true;
    ZorMoxaAdManager& m = Start(Channel::OPPO, /*record=*/false);
    ASSERT_NE(ZorTestAds::instance, nullptr);
    ZorTestAds& test = *ZorTestAds::instance;
    int closed = 0;
    // The callback refers to the local counter, so the ad has to be closed before this test
    // returns. Counting, instead of setting a flag, also catches a callback that runs twice.
    m.ShowAD("nat", ZorResolve::Callback::Unowned([&] { ++closed; }));
    Frames(2);
    EXPECT_TRUE(test.nativeInterstitial->ActiveSelf());
    EXPECT_EQ(test.nowNativeInterstitialParam, 1202);
    EXPECT_EQ(TimeScale(), 0.0f);
    // Game time is still held at this point, so the tap also shows that the close button works at
    // a time scale of 0.
    TapNode(*test.nativeInterstitial->Find("testInterstitialClose"));
    Frames(1);
    EXPECT_FALSE(test.nativeInterstitial->ActiveSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TimeScale(), 1.0f);

    m.SetShowBannerAble("ban", true);
    // Checked without a frame in between: the banner call reaches the display at once, unlike the
    // close report above, which needs one.
    EXPECT_TRUE(test.nativeBanner->ActiveSelf());
    m.SetShowBannerAble("ban", false);
    EXPECT_FALSE(test.nativeBanner->ActiveSelf());
}

// A notice panel's pictures are drawn when the panel is first shown, for the
// one look it takes; painted, it is the panel whose art was drawn before the show.
TEST_F(OverlayTest, NoticePanelArtIsDrawnOnFirstShowAndPaintsTheSame) {
    // VIVO's index among the looks, the same slot 2 that the test of the channels' looks expects.
    constexpr std::size_t kVivo = 2;
    // Runs one whole show on a fresh engine and returns the painted screen. With drawFirst the
    // pictures are drawn beforehand; otherwise the show has to draw them. The engine is left
    // running, so the caller can go on inspecting the overlay.
    const auto paintShown = [&](bool drawFirst, std::vector<std::uint32_t>* before) {
        adtest::AdFixture::TearDown();
        Start(Channel::VIVO);
        ZorTools& tools = Tools();
        std::vector<ZorPanelConfig*> looks;
        for (Node* templ : {tools.privacyPolicy, tools.AgeAppropriateTips}) {
            auto& preset = *templ->GetComponent<ZorPanel>();
            for (ZorPanelConfig& look : preset.configs) looks.push_back(&look);
            looks.push_back(&preset.config);
        }
        for (const ZorPanelConfig* look : looks) {
            // Made() only asks, whereas Get() draws the picture if need be. Using Get() here would
            // bring about the very state this check rules out.
            EXPECT_FALSE(look->panel.Made());
            EXPECT_FALSE(look->close.Made());
        }
        if (drawFirst)
            for (const ZorPanelConfig* look : looks) {
                look->panel.Get();
                look->close.Get();
            }
        auto painter = platform::sdl::SdlPainter::Offscreen(540, 960);
        platform::DisplayList list;
        if (before != nullptr) {
            platform::BuildDisplayList(*engine, list);
            painter->Paint(list);
            *before = painter->OffscreenPixels();
        }
        tools.ShowPrivacyPolicy();
        Frames(1);
        const auto& preset = *tools.privacyPolicy->GetComponent<ZorPanel>();
        for (std::size_t i = 0; i < preset.configs.size(); ++i) {
            SCOPED_TRACE(i);
            // Without drawFirst only index 2 may have been drawn by the show; with it, all of them
            // have been. The check stands before the Get() calls below, which would otherwise draw
            // VIVO's picture themselves.
            EXPECT_EQ(preset.configs[i].panel.Made(), drawFirst || i == kVivo);
        }
        const auto& shown = *tools.privacyPolicyObj->GetComponent<ZorPanel>();
        EXPECT_EQ(shown.panel->GetPicture(), preset.configs[kVivo].panel.Get());
        EXPECT_EQ(shown.close->GetPicture(), preset.configs[kVivo].close.Get());
        platform::BuildDisplayList(*engine, list);
        painter->Paint(list);
        return painter->OffscreenPixels();
    };
    std::vector<std::uint32_t> before;
    const auto lazy = paintShown(false, &before);
    // The other panel of the look reuses the pictures already drawn.
    Tools().ShowAgeAppropriateTips();
    const auto& privacy = *Tools().privacyPolicyObj->GetComponent<ZorPanel>();
    const auto& age = *Tools().AgeAppropriateTipsObj->GetComponent<ZorPanel>();
    // Equal pictures here mean one shared object: the age panel has its own template, yet it takes
    // the art already drawn for the privacy panel.
    EXPECT_EQ(age.panel->GetPicture(), privacy.panel->GetPicture());
    // Replaces the engine, so `privacy` and `age` must not be used after this line.
    const auto drawnFirst = paintShown(true, nullptr);
    // Two empty results would compare equal, so the pixels are first shown to exist.
    ASSERT_FALSE(lazy.empty());
    EXPECT_TRUE(lazy != before) << "the panel shows";
    EXPECT_TRUE(lazy == drawnFirst) << "the panel drawn on first show paints as one drawn before";
}

// The test display's stand-in pictures are drawn when a display first shows one.
TEST_F(OverlayTest, TestAdPicturesAreDrawnWhenFirstShown) {
    Record("OPPO", "b", {{"kind", "OPPOData"}, {"adType", "initNativeBanner"}, {"showKey", "ban"}, {"param", 4}});
    standIn = true;
    ZorMoxaAdManager& m = Start(Channel::OPPO, /*record=*/false);
    ASSERT_NE(ZorTestAds::instance, nullptr);
    ZorTestAds& test = *ZorTestAds::instance;
    // Fatal on a mismatch, because the loop below indexes the four pictures directly.
    ASSERT_EQ(test.ads.size(), 4u);
    for (const platform::LazyPicture& ad : test.ads) EXPECT_FALSE(ad.Made());
    m.SetShowBannerAble("ban", true);
    const platform::Picture& shown = test.nativeBanner->GetComponent<platform::Image>()->GetPicture();
    ASSERT_NE(shown, nullptr);
    int made = 0;
    for (int i = 0; i < 4; ++i) {
        const platform::LazyPicture& ad = test.ads[static_cast<std::size_t>(i)];
        // Pictures not yet drawn are skipped before Get() is reached, since that call would draw
        // them and spoil the count.
        if (!ad.Made()) continue;
        ++made;
        EXPECT_EQ(ad.Get(), shown);
        // Which of the four the banner picks is left open. Comparing with a fresh drawing of the
        // same index shows that the entry holds its own picture and not that of another index.
        EXPECT_EQ(ad.Get()->pixels, zorart::TestAd(i)->pixels);
    }
    EXPECT_EQ(made, 1);
}

}  // namespace
