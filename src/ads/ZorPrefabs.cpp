#include "ads/ZorPrefabs.h"

#include <string>
#include <vector>

#include "ads/ZorArt.h"
#include "ads/ZorBridge.h"
#include "ads/ZorBtn.h"
#include "ads/ZorNoticeTexts.h"
#include "ads/ZorPanel.h"
#include "ads/ZorTestAds.h"
#include "ads/ZorToast.h"
#include "ads/ZorTools.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "ui/Palette.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Vec2;
using NodePtr = std::unique_ptr<Node>;

// One channel's look of a notice panel: header colour, body gradient, text colour.
struct Look {
    Color header;
    Color top;
    Color bottom;
    ZorWordColor words;
};

// HUAWEI, XIAOMI, VIVO, OPPO, P_4399, then the look preset for every other channel.
const Look kLooks[] = {
    {Color::Rgb(207, 10, 44), Color::Rgb(255, 255, 255), Color::Rgb(246, 244, 244), ZorWordColor::BLACK},
    {Color::Rgb(255, 105, 0), Color::Rgb(255, 255, 255), Color::Rgb(250, 246, 242), ZorWordColor::BLACK},
    {Color::Rgb(65, 95, 255), Color::Rgb(52, 70, 170), Color::Rgb(30, 40, 110), ZorWordColor::WHITE},
    {Color::Rgb(27, 167, 132), Color::Rgb(250, 255, 253), Color::Rgb(236, 247, 243), ZorWordColor::BLACK},
    {Color::Rgb(255, 180, 0), Color::Rgb(255, 252, 240), Color::Rgb(252, 242, 214), ZorWordColor::BLACK},
    {Color::Rgb(92, 108, 196), ui::palette::kCard.top, ui::palette::kCard.bottom, ZorWordColor::WHITE},
};

// Both panels of one look share its pictures, drawn when a panel of that look
// is first made (first shown): a look never shown is never drawn.
ZorPanelConfig MakeConfig(std::size_t lookIndex, const char* text) {
    const Look& look = kLooks[lookIndex];
    platform::PictureCache& pictures = platform::TheEngine().pictures();
    ZorPanelConfig c;
    c.content = text;
    c.panel = platform::LazyPicture([&pictures, look, lookIndex] {
        return pictures.Get("zor.notice." + std::to_string(lookIndex),
                            [&look] { return zorart::NoticePanel(look.header, look.top, look.bottom); });
    });
    c.close = platform::LazyPicture([&pictures] {
        return pictures.Get("zor.close", [] { return zorart::CloseButton(Color::Rgb(0, 0, 0, 0.35f)); });
    });
    c.top = zorart::NOTICE_HEADER + 18;
    c.bottom = 28;
    c.left = 26;
    c.right = 26;
    c.color = look.words;
    return c;
}

// The parts both panels share: a dimmer that takes every touch, the card, its
// title and close button. Returns the card.
Node& PanelFrame(Node& root, const std::string& prefix, const char* title, ZorPanel& component) {
    root.Stretch();
    ui::AddImage(root, ui::palette::kDimmer, {}, true);
    Node& card = root.AddChild(ui::MakeNode(prefix + "Panel", {0.5f, 0.5f}, {0, 0}, {400, 560}));
    component.panel = &ui::AddImage(card, Color::White(), {}, true);

    auto heading = ui::MakeNode(prefix + "Title", {0.5f, 1.0f}, {0, -zorart::NOTICE_HEADER / 2.0f}, {300, 60});
    heading->AddComponent<platform::Text>(title, 30.0f, Color::White()).bold = true;
    card.AddChild(std::move(heading));

    auto close = ui::MakeNode(prefix + "Close", {1.0f, 1.0f}, {-36, -zorart::NOTICE_HEADER / 2.0f},
                              {static_cast<float>(zorart::CLOSE_SIZE), static_cast<float>(zorart::CLOSE_SIZE)});
    component.close = &ui::AddImage(*close, Color::White(), {}, true);
    close->AddComponent<platform::Button>().AddListener(component, [](ZorPanel& p) { p.ClosePanel(); });
    card.AddChild(std::move(close));
    return card;
}

void AddLooks(ZorPanel& panel, const char* text) {
    for (std::size_t i = 0; i < ZorPanel::LOOK_COUNT; ++i) panel.configs.push_back(MakeConfig(i, text));
    panel.config = MakeConfig(ZorPanel::LOOK_COUNT, text);
}

NodePtr MakePrivacyPolicy() {
    auto root = std::make_unique<Node>("privacyPolicy");
    auto& policy = root->AddComponent<ZorPrivacyPolicy>();
    Node& card = PanelFrame(*root, "privacy", zornotice::PRIVACY_TITLE, policy);
    Node& mask = card.AddChild(std::make_unique<Node>("privacyMask"));
    mask.Stretch();
    policy.maskView = &ui::AddImage(mask, Color{0, 0, 0, 0.05f});
    mask.AddComponent<platform::ClipRegion>();
    Node& text = mask.AddChild(std::make_unique<Node>("privacyContent"));
    text.Stretch();
    policy.content = &text.AddComponent<platform::Text>("", 18.0f, Color::Black(), platform::TextAlign::Left);
    AddLooks(policy, zornotice::PRIVACY_TEXT);
    return root;
}

NodePtr MakeAgeAppropriate() {
    auto root = std::make_unique<Node>("AgeAppropriateTips");
    auto& tips = root->AddComponent<ZorAgeAppropriate>();
    Node& card = PanelFrame(*root, "age", zornotice::AGE_TITLE, tips);
    Node& text = card.AddChild(std::make_unique<Node>("ageContent"));
    text.Stretch();
    tips.content = &text.AddComponent<platform::Text>("", 20.0f, Color::Black(), platform::TextAlign::Left);
    AddLooks(tips, zornotice::AGE_TEXT);
    return root;
}

NodePtr MakeToastTemplate() {
    auto toast = ui::MakeNode("zorToast", {0.5f, 0.0f}, {0, 420}, {960, 150});
    toast->AddComponent<platform::Group>();
    ui::AddImage(*toast, Color::White(),
                 platform::art::Panel(Color::Rgb(40, 40, 52), Color::Rgb(20, 20, 30), 36));
    auto text = std::make_unique<Node>("zorToastText");
    text->Stretch();
    text->AddComponent<platform::Text>("", 70.0f, Color::White());
    toast->AddChild(std::move(text));
    toast->AddComponent<ZorToast>();
    return toast;
}

// A close button in a test display's corner.
NodePtr MakeTestClose(const std::string& name, ZorTestAds& owner, void (ZorTestAds::*close)()) {
    // Shown with the ad, well within the 3 s a channel allows, and a thumb's size.
    auto btn = ui::MakeNode(name, {1.0f, 1.0f}, {-4, -4}, {44, 44}, {1.0f, 1.0f});
    ui::AddImage(*btn, Color::White(),
                 platform::TheEngine().pictures().Get(
                     "zor.close.test", [] { return zorart::CloseButton(Color::Rgb(0, 0, 0, 0.55f)); }),
                 true);
    btn->AddComponent<platform::Button>().AddListener(owner, close);
    return btn;
}

NodePtr MakeTestLabel(const std::string& name, const std::string& text, float size) {
    auto label = ui::MakeNode(name, {0.5f, 0.5f}, {0, 0}, {440, 60});
    label->AddComponent<platform::Text>(text, size, Color::White()).bold = true;
    return label;
}

}  // namespace

NodePtr MakeZorAdBridge() {
    auto node = std::make_unique<Node>("ZorAdBridge");
    node->AddComponent<ZorBridge>();
    return node;
}

NodePtr MakeZorTools() {
    auto root = std::make_unique<Node>(ZorTools::OBJECT_NAME);
    root->Stretch();
    auto& tools = root->AddComponent<ZorTools>();
    Node& canvas = root->AddChild(
        ui::MakeNode("zorCanvas", {0.5f, 0.5f}, {0, 0}, {ZorTools::REFERENCE_WIDTH, ZorTools::REFERENCE_HEIGHT}));
    tools.canvas = &canvas;
    Node& templates = root->AddChild(std::make_unique<Node>("zorTemplates"));
    templates.SetActive(false);
    tools.Toast = &templates.AddChild(MakeToastTemplate());
    tools.privacyPolicy = &templates.AddChild(MakePrivacyPolicy());
    tools.AgeAppropriateTips = &templates.AddChild(MakeAgeAppropriate());
    return root;
}

NodePtr MakeZorTestAds() {
    auto root = std::make_unique<Node>(ZorTestAds::OBJECT_NAME);
    root->Stretch();
    auto& test = root->AddComponent<ZorTestAds>();
    for (int i = 0; i < 4; ++i) test.ads.emplace_back([i] { return zorart::TestAd(i); });

    auto banner = ui::MakeNode("testNativeBanner", {0.5f, 0.0f}, {0, 45}, {580, 90});
    ui::AddImage(*banner, Color::White(), {}, true);
    banner->AddChild(MakeTestLabel("testBannerLabel", "测试广告 · 横幅", 24));
    banner->AddChild(MakeTestClose("testBannerClose", test, &ZorTestAds::CloseNativeBanner));
    banner->SetActive(false);
    test.nativeBanner = &root->AddChild(std::move(banner));

    auto interstitial = std::make_unique<Node>("testNativeInterstitial");
    interstitial->Stretch();
    ui::AddImage(*interstitial, ui::palette::kDimmer, {}, true);
    auto panel = ui::MakeNode("Panel", {0.5f, 0.5f}, {0, 20}, {460, 300});
    ui::AddImage(*panel, Color::White(), {}, true);
    panel->AddChild(MakeTestLabel("testInterstitialLabel", "测试广告 · 插屏", 34));
    panel->AddChild(MakeTestClose("testInterstitialClose", test, &ZorTestAds::CloseNativeInterstitial));
    interstitial->AddChild(std::move(panel));
    interstitial->SetActive(false);
    test.nativeInterstitial = &root->AddChild(std::move(interstitial));

    // Placed on the SDK's corner spot when shown; the screens keep clear of it.
    auto patch = ui::MakeNode("testNativePatch", {1.0f, 1.0f}, {0, 0}, {200, 126}, {1.0f, 1.0f});
    ui::AddImage(*patch, Color::White(), {}, true);
    // In the lower half, clear of the close control in the upper corner.
    auto patchLabel = std::make_unique<Node>("testPatchLabel");
    patchLabel->Stretch();
    patchLabel->layout.anchorMax = {1.0f, 0.55f};
    patchLabel->AddComponent<platform::Text>("广告", 24, Color::White()).bold = true;
    patch->AddChild(std::move(patchLabel));
    patch->AddChild(MakeTestClose("testPatchClose", test, &ZorTestAds::CloseNativePatch));
    patch->SetActive(false);
    test.nativePatch = &root->AddChild(std::move(patch));

    auto video = std::make_unique<Node>("testFullVideo");
    video->Stretch();
    ui::AddImage(*video, Color::White(), {}, true);
    video->AddChild(MakeTestLabel("testVideoLabel", "测试广告 · 全屏视频", 34));
    auto play = ui::MakeNode("testVideoPlay", {0.5f, 0.5f}, {0, -90}, {200, 70});
    ui::AddButtonFace(*play, "播放", 30, ui::palette::kGoButton, 26).AddListener(test, &ZorTestAds::PlayVideo);
    video->AddChild(std::move(play));
    video->AddChild(MakeTestClose("testVideoClose", test, &ZorTestAds::CloseFullVideo));
    video->SetActive(false);
    test.fullVideo = &root->AddChild(std::move(video));
    return root;
}

NodePtr MakeNoticeButtons() {
    auto row = ui::MakeNode("noticeButtons", {0.0f, 1.0f}, {16, -26}, {240, 44}, {0, 1.0f});
    const auto add = [&row](const std::string& name, const char* caption, float x, BtnType type) {
        auto btn = ui::MakeNode(name, {0.0f, 0.5f}, {x, 0}, {112, 40}, {0, 0.5f});
        ui::AddButtonFace(*btn, caption, 22, ui::palette::kStrip, 14);
        auto& zb = btn->AddComponent<ZorBtn>();
        zb.btnType = type;
        zb.useType = UseType::UGUI;
        row->AddChild(std::move(btn));
    };
    add("privacyBtn", "隐私政策", 0, BtnType::PRIVACY);
    add("ageTipsBtn", "适龄提示", 124, BtnType::AGE);
    return row;
}
