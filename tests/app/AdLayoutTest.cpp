// The whole game on every channel's shipped ad records and at the screen
// shapes players use: on the home, level-selection and play screens, in pause,
// in the continue offer and on the end panel, no ad rectangle (the banner, the
// patch or icon spot, and the stand-ins the desktop draws there) covers a
// control, the board or a value the player reads; the layout leaves no empty
// band and no target or text too small for a thumb or an eye.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorTestAdsBridge.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/MainController.h"
#include "progress/GameMode.h"
#include "progress/Utils.h"
#include "support/TestEngine.h"
#include "ui/AdSpace.h"
#include "ui/DialogController.h"

namespace {

using platform::Node;
using platform::Rect;
using platform::Vec2;
using ZorType::Channel;

struct Shape {
    const char* name;
    Vec2 pixels;
};
const Shape kShapes[] = {{"9:16", {720, 1280}}, {"9:20", {720, 1600}}, {"3:4", {960, 1280}}, {"16:9", {1280, 720}}};
const Channel kChannels[] = {Channel::NONE,   Channel::OPPO,  Channel::VIVO,  Channel::XIAOMI,
                             Channel::HUAWEI, Channel::TOPON, Channel::P_233, Channel::P_4399};

// Texts the player needs to read, besides every control.
const char* const kNeeded[] = {"boardFrame", "scoreText", "levelText", "timerTxt", "nextPanel", "holdBtn",
                               "scorePanel", "levelPanel", "continueText", "continueOffer", "scoreTxt", "lineTxt",
                               "highScoreTxt", "highLineTxt", "starTotalTxt", "message", "timeTxt", "coinBalance",
                               "totalStarTxt", "worldName", "difficultyImage", "titleText"};

bool Overlaps(const Rect& a, const Rect& b) {
    const Rect i = a.Intersect(b);
    return i.w > 0.5f && i.h > 0.5f;
}

bool Shown(const Node& n) {
    for (const Node* p = &n; p != nullptr; p = p->Parent()) {
        if (!p->ActiveSelf()) return false;
        if (const auto* g = p->GetComponent<platform::Group>(); g != nullptr && g->GetAlpha() <= 0.01f) return false;
    }
    return true;
}

bool TakesTouches(const Node& n) {
    const auto* b = n.GetComponent<platform::Button>();
    const auto* t = n.GetComponent<platform::Toggle>();
    return (b != nullptr && b->interactable) || (t != nullptr && t->interactable);
}

template <class F>
void Walk(Node& n, F&& f) {
    f(n);
    for (const auto& c : n.Children()) Walk(*c, f);
}

class AdLayoutTest : public ::testing::Test {
protected:
    void Boot(Channel channel, Vec2 pixels, platform::Insets insets = {}) {
        engine.reset();
        dir = std::make_unique<testsupport::TempDir>();
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        opts.headless = true;
        opts.virtualClock = true;
        opts.prefsDir = dir->Path() / "prefs";
        opts.resourcesDir = testsupport::RepoResources();
        platform::Services services = platform::MakeServices(opts);
        // The desktop's stand-in activity, which draws the ads where the SDK would.
        services.java = std::make_unique<ZorTestAdsBridge>();
        engine = std::make_unique<platform::Engine>(std::move(services));
        if (auto* device = dynamic_cast<platform::DesktopDevice*>(&engine->device())) device->SetScreenSize(pixels);
        engine->SetScreenSize(pixels);
        engine->SetScreenInsets(insets);
        ZorInit::AdManageInit(*engine, channel);
        RegisterGameScenes(*engine);
        engine->LoadScene(0);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    void Load(int scene) {
        engine->LoadScene(scene);
        Frames(40);  // the dialogs' pop, the banner switch
    }

    // The rectangles the ads take now: the reserved ones and the stand-ins shown.
    std::vector<Rect> AdRects() const {
        std::vector<Rect> out;
        const ui::SafeArea safe = ui::SafeAreaNow(*engine);
        if (safe.bottomBand > 0) out.push_back(safe.banner);
        if (safe.corner.w > 0) out.push_back(safe.corner);
        for (const char* name : {"testNativeBanner", "testNativePatch"})
            if (const Node* n = engine->FindNode(name); n != nullptr && n->ActiveInHierarchy())
                out.push_back(n->WorldRect());
        return out;
    }

    // Every control and needed text of the scene that an ad rectangle covers.
    std::vector<std::string> Covered() const {
        std::vector<std::string> bad;
        const std::vector<Rect> ads = AdRects();
        Walk(engine->SceneRoot(), [&](Node& n) {
            if (!Shown(n)) return;
            const bool needed = std::any_of(std::begin(kNeeded), std::end(kNeeded),
                                            [&](const char* name) { return n.Name() == name; });
            if (!needed && !TakesTouches(n)) return;
            for (const Rect& ad : ads)
                if (Overlaps(n.WorldRect(), ad)) bad.push_back(n.Name());
        });
        return bad;
    }

    // Every control and needed text of the scene shown outside the screen's
    // insets (under a notch or a home bar).
    std::vector<std::string> OutsideInsets() const {
        std::vector<std::string> bad;
        const Rect in = ui::SafeAreaNow(*engine).inner;
        Walk(engine->SceneRoot(), [&](Node& n) {
            if (!Shown(n)) return;
            const bool needed = std::any_of(std::begin(kNeeded), std::end(kNeeded),
                                            [&](const char* name) { return n.Name() == name; });
            if (!needed && !TakesTouches(n)) return;
            const Rect r = n.WorldRect();
            constexpr float slack = 0.5f;
            if (r.x < in.x - slack || r.y < in.y - slack || r.x + r.w > in.x + in.w + slack ||
                r.y + r.h > in.y + in.h + slack)
                bad.push_back(n.Name());
        });
        return bad;
    }

    // The widest stretch of the view's height (vertical) or width that no
    // drawn element of the scene, nor an ad, reaches; as a share of it.
    float WidestEmptyBand(bool vertical) const {
        const Vec2 view = engine->ViewSize();
        std::vector<std::pair<float, float>> spans;
        for (const Rect& ad : AdRects())
            spans.emplace_back(vertical ? ad.y : ad.x, vertical ? ad.y + ad.h : ad.x + ad.w);
        Walk(engine->SceneRoot(), [&](Node& n) {
            if (!Shown(n)) return;
            const auto* image = n.GetComponent<platform::Image>();
            const auto* text = n.GetComponent<platform::Text>();
            if (image == nullptr && (text == nullptr || text->GetText().empty())) return;
            const Rect r = n.WorldRect();
            // The backdrop and the dimmers span the screen: they are not content.
            if (r.w >= view.x * 0.9f && r.h >= view.y * 0.9f) return;
            if (r.w <= 0 || r.h <= 0) return;
            spans.emplace_back(vertical ? r.y : r.x, vertical ? r.y + r.h : r.x + r.w);
        });
        std::sort(spans.begin(), spans.end());
        const float length = vertical ? view.y : view.x;
        float reached = 0, widest = 0;
        for (const auto& [from, to] : spans) {
            if (from > reached) widest = std::max(widest, std::min(from, length) - reached);
            reached = std::max(reached, to);
        }
        widest = std::max(widest, length - reached);
        return widest / length;
    }

    // Controls smaller than 44 px and texts smaller than 24 px on the screen.
    std::vector<std::string> TooSmall() const {
        std::vector<std::string> bad;
        const float pixelsPerUnit = engine->ScreenSize().x / engine->ViewSize().x;
        Walk(engine->SceneRoot(), [&](Node& n) {
            if (!Shown(n)) return;
            const Rect r = n.WorldRect();
            if (TakesTouches(n) && std::min(r.w, r.h) * pixelsPerUnit < 44.0f - 0.5f)
                bad.push_back(n.Name() + " (" + std::to_string(std::min(r.w, r.h) * pixelsPerUnit) + " px)");
            if (const auto* t = n.GetComponent<platform::Text>(); t != nullptr && !t->GetText().empty()) {
                const float px = t->GetFontSize() * n.WorldTransform().scale.y * pixelsPerUnit;
                if (px < 24.0f - 0.5f) bad.push_back(n.Name() + " text (" + std::to_string(px) + " px)");
            }
        });
        return bad;
    }

    // Visits each screen the test looks at, in order, and calls `check` on it.
    template <class F>
    void EachScreen(F&& check) {
        check("home");
        Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
        Load(1);
        check("level selection");
        Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
        Load(2);
        check("play");
        ASSERT_NE(MainController::instance, nullptr);
        MainController::instance->OnPauseClick1();
        Frames(40);
        check("pause");
        MainController::instance->OnResumeClick();
        Frames(40);
        MainController::instance->gameState = MainController::GAMESTATE::PAUSED;
        MainController::instance->continuePanel->SetActive(true);
        Frames(2);
        check("continue offer");
        MainController::instance->continuePanel->SetActive(false);
        MainController::instance->ShowEndGame(true, false);
        Frames(40);
        // The end's interstitial stand-in is the SDK's full-screen ad: closed as a player would.
        if (Node* close = engine->FindNode("testInterstitialClose"); close != nullptr && close->ActiveInHierarchy())
            close->GetComponent<platform::Button>()->onClick.Invoke();
        Frames(40);
        check("end panel");
    }

    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(AdLayoutTest, NoAdCoversAControlOrANeededTextOnAnyChannelShapeOrScreen) {
    for (const Channel channel : kChannels) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(ZorType::ChannelName(channel)) + " " + shape.name);
            Boot(channel, shape.pixels);
            EachScreen([&](const char* screen) {
                SCOPED_TRACE(screen);
                EXPECT_EQ(Covered(), std::vector<std::string>{});
            });
        }
    }
}

TEST_F(AdLayoutTest, EveryShapeIsUsedAndEveryTargetAndTextIsLargeEnough) {
    for (const Channel channel : {Channel::NONE, Channel::OPPO, Channel::VIVO}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(ZorType::ChannelName(channel)) + " " + shape.name);
            Boot(channel, shape.pixels);
            EachScreen([&](const char* screen) {
                SCOPED_TRACE(screen);
                EXPECT_LE(WidestEmptyBand(true), 0.08f);
                EXPECT_LE(WidestEmptyBand(false), 0.08f);
                EXPECT_EQ(TooSmall(), std::vector<std::string>{});
            });
        }
    }
}

// A phone that draws over the screen's edges (a notch, a home bar, a notch
// on the side when turned): every control and needed text stays inside the
// insets, no ad covers one, and targets and texts stay large enough.
TEST_F(AdLayoutTest, WithInsetsEveryControlStaysClearOfTheNotchAndTheHomeBar) {
    const struct {
        Shape shape;
        platform::Insets insets;
    } cases[] = {
        // What such screens report: a notch and a gesture bar on the portrait phones, a
        // tablet's status bar, a phone turned sideways with its notch on the left or right.
        {kShapes[0], {88, 0, 48, 0}},
        {kShapes[1], {110, 0, 60, 0}},
        {kShapes[2], {48, 0, 0, 0}},
        {kShapes[3], {0, 0, 32, 80}},
        {kShapes[3], {0, 80, 32, 0}},
    };
    for (const Channel channel : {Channel::NONE, Channel::OPPO, Channel::VIVO}) {
        for (const auto& c : cases) {
            const auto px = [](float v) { return std::to_string(static_cast<int>(v)); };
            SCOPED_TRACE(std::string(ZorType::ChannelName(channel)) + " " + c.shape.name + " insets " +
                         px(c.insets.top) + "," + px(c.insets.right) + "," + px(c.insets.bottom) + "," +
                         px(c.insets.left));
            Boot(channel, c.shape.pixels, c.insets);
            EachScreen([&](const char* screen) {
                SCOPED_TRACE(screen);
                EXPECT_EQ(OutsideInsets(), std::vector<std::string>{});
                EXPECT_EQ(Covered(), std::vector<std::string>{});
                EXPECT_EQ(TooSmall(), std::vector<std::string>{});
            });
        }
    }
}

TEST_F(AdLayoutTest, ANoticePanelCoversTheWholeScreenAndSwallowsTheTopBarsTaps) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Boot(Channel::OPPO, shape.pixels);
        Node* shop = engine->FindNode("shopBtn");
        ASSERT_NE(shop, nullptr);
        const Vec2 shopAt = shop->WorldRect().Center();
        engine->SendMessage("ZorTools", "ShowPrivacyPolicy", "");
        Frames(2);
        Node* panel = engine->FindNode("privacyPolicy");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->ActiveInHierarchy());
        const Vec2 view = engine->ViewSize();
        const Rect mask = panel->WorldRect();
        EXPECT_LE(mask.x, 0.5f);
        EXPECT_LE(mask.y, 0.5f);
        EXPECT_GE(mask.x + mask.w, view.x - 0.5f);
        EXPECT_GE(mask.y + mask.h, view.y - 0.5f);
        // A tap on the shop through the panel reaches the mask, not the shop.
        engine->input().QueuePointer(shopAt, true);
        Frames(1);
        engine->input().QueuePointer(shopAt, false);
        Frames(30);
        ASSERT_NE(DialogController::instance, nullptr);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing()) << "the shop opened through the notice";
        // The text flows: no line wider than the text area, and it starts at its top.
        const auto* text = engine->FindNode("privacyContent")->GetComponent<platform::Text>();
        const Rect area = engine->FindNode("privacyMask")->WorldRect();
        const Rect words = text->GetNode().WorldRect();
        EXPECT_NEAR(words.y + words.h, area.y + area.h, 0.5f);
        EXPECT_GT(std::count(text->GetText().begin(), text->GetText().end(), '\n'), 6);
    }
}

TEST_F(AdLayoutTest, AResizeWhileTheBannerShowsKeepsTheControlsOutOfItsBand) {
    Boot(Channel::VIVO, kShapes[0].pixels);
    Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
    Load(2);
    ASSERT_GT(ui::SafeAreaNow(*engine).bottomBand, 0) << "VIVO shows a banner on the play screen";
    for (const Shape& shape : {kShapes[3], kShapes[2], kShapes[1], kShapes[0]}) {
        SCOPED_TRACE(shape.name);
        if (auto* device = dynamic_cast<platform::DesktopDevice*>(&engine->device()))
            device->SetScreenSize(shape.pixels);
        engine->SetScreenSize(shape.pixels);
        Frames(1);
        const Rect banner = engine->FindNode("testNativeBanner")->WorldRect();
        EXPECT_TRUE(engine->FindNode("testNativeBanner")->ActiveInHierarchy());
        EXPECT_EQ(banner, ui::BannerRect(engine->ViewSize(), shape.pixels));
        for (const char* control : {"leftBtn", "downBtn", "rightBtn", "rotateBtn", "dropBtn", "holdBtn", "pauseBtn"})
            EXPECT_FALSE(Overlaps(engine->FindNode(control)->WorldRect(), banner)) << control;
    }
    // Switched off, the banner gives its band back: the controls move down into it.
    const float before = engine->FindNode("leftBtn")->WorldRect().y;
    ZorMoxaAdManager::instance->SetShowBannerAble("ban_play", false);
    Frames(2);
    EXPECT_EQ(ui::SafeAreaNow(*engine).bottomBand, 0);
    EXPECT_LT(engine->FindNode("leftBtn")->WorldRect().y, before);
}

}  // namespace
