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
#include "ui/Layout.h"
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
    Node& card = root.AddChild(ui::MakeSized(prefix + "Panel", {400, 560}));
    component.panel = &ui::AddImage(card, Color::White(), {}, true);

    // The title and the close control sit on the header band, centred on its height.
    constexpr float header = zorart::NOTICE_HEADER, closeSize = zorart::CLOSE_SIZE;
    auto heading = ui::MakeSized(prefix + "Title", {300, 60});
    ui::Anchor(*heading, {300, 60}, {0.5f, 1.0f}, {0, (header - 60) / 2});
    heading->AddComponent<platform::Text>(title, 30.0f, Color::White()).SetBold(true);
    card.AddChild(std::move(heading));

    auto close = ui::MakeSized(prefix + "Close", {closeSize, closeSize});
    ui::Anchor(*close, {closeSize, closeSize}, {1.0f, 1.0f}, {36 - closeSize / 2, (header - closeSize) / 2});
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
    auto toast = ui::MakeSized("zorToast", {960, 150});
    // Low on the overlay's canvas, clear of the play screen's controls.
    ui::Anchor(*toast, {960, 150}, {0.5f, 0.0f}, {0, 345});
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
    auto btn = ui::MakeSized(name, {44, 44});
    ui::Anchor(*btn, {44, 44}, {1.0f, 1.0f}, {4, 4});
    ui::AddImage(*btn, Color::White(), platform::TheEngine().pictures().Get(
                     "zor.close.test", [] { return zorart::CloseButton(Color::Rgb(0, 0, 0, 0.55f)); }),
                 true);
    btn->AddComponent<platform::Button>().AddListener(owner, close);
    return btn;
}

NodePtr MakeTestLabel(const std::string& name, const std::string& text, float size) {
    auto label = ui::MakeSized(name, {440, 60});
    label->AddComponent<platform::Text>(text, size, Color::White()).SetBold(true);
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
        ui::MakeSized("zorCanvas", {ZorTools::REFERENCE_WIDTH, ZorTools::REFERENCE_HEIGHT}));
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

    // Each display is moved onto its ad's rectangle when shown (ZorTestAds).
    auto banner = ui::MakeSized("testNativeBanner", {580, 90});
    ui::Anchor(*banner, {580, 90}, {0.5f, 0.0f});
    ui::AddImage(*banner, Color::White(), {}, true);
    banner->AddChild(MakeTestLabel("testBannerLabel", "测试广告 · 横幅", 24));
    banner->AddChild(MakeTestClose("testBannerClose", test, &ZorTestAds::CloseNativeBanner));
    banner->SetActive(false);
    test.nativeBanner = &root->AddChild(std::move(banner));

    auto interstitial = std::make_unique<Node>("testNativeInterstitial");
    interstitial->Stretch();
    ui::AddImage(*interstitial, ui::palette::kDimmer, {}, true);
    auto panel = ui::MakeSized("Panel", {460, 300});
    ui::AddImage(*panel, Color::White(), {}, true);
    panel->AddChild(MakeTestLabel("testInterstitialLabel", "测试广告 · 插屏", 34));
    panel->AddChild(MakeTestClose("testInterstitialClose", test, &ZorTestAds::CloseNativeInterstitial));
    interstitial->AddChild(std::move(panel));
    interstitial->SetActive(false);
    test.nativeInterstitial = &root->AddChild(std::move(interstitial));

    // Placed on the SDK's corner spot when shown; the screens keep clear of it.
    auto patch = ui::MakeSized("testNativePatch", {200, 126});
    ui::Anchor(*patch, {200, 126}, {1.0f, 1.0f});
    ui::AddImage(*patch, Color::White(), {}, true);
    // In the lower half, clear of the close control in the upper corner.
    auto patchLabel = std::make_unique<Node>("testPatchLabel");
    patchLabel->Stretch();
    patchLabel->SetAnchorMax({1.0f, 0.55f});
    patchLabel->AddComponent<platform::Text>("广告", 24, Color::White()).SetBold(true);
    patch->AddChild(std::move(patchLabel));
    patch->AddChild(MakeTestClose("testPatchClose", test, &ZorTestAds::CloseNativePatch));
    patch->SetActive(false);
    test.nativePatch = &root->AddChild(std::move(patch));

    auto video = std::make_unique<Node>("testFullVideo");
    video->Stretch();
    ui::AddImage(*video, Color::White(), {}, true);
    // The caption with the play button under it, in the middle of the screen.
    auto content = ui::MakeSized("testVideoContent", {440, 160});
    Node& caption = content->AddChild(MakeTestLabel("testVideoLabel", "测试广告 · 全屏视频", 34));
    auto play = ui::MakeSized("testVideoPlay", {200, 70});
    ui::AddButtonFace(*play, "播放", 30, ui::palette::kGoButton, 26).AddListener(test, &ZorTestAds::PlayVideo);
    Node& playNode = content->AddChild(std::move(play));
    ui::StackDown({{&caption, {440, 60}, 0}, {&playNode, {200, 70}, 30}}, ui::CardBox({440, 160}));
    video->AddChild(std::move(content));
    video->AddChild(MakeTestClose("testVideoClose", test, &ZorTestAds::CloseFullVideo));
    video->SetActive(false);
    test.fullVideo = &root->AddChild(std::move(video));
    return root;
}

NodePtr MakeNoticeButtons() {
    auto row = ui::MakeSized("noticeButtons", {240, 44});
    ui::Anchor(*row, {240, 44}, {0.0f, 1.0f}, {16, 26});
    std::vector<ui::LayoutItem> items;
    const auto add = [&row, &items](const std::string& name, const char* caption, BtnType type) {
        auto btn = ui::MakeSized(name, {112, 40});
        ui::AddButtonFace(*btn, caption, 22, ui::palette::kStrip, 14);
        auto& zb = btn->AddComponent<ZorBtn>();
        zb.btnType = type;
        zb.useType = UseType::UGUI;
        items.push_back({&row->AddChild(std::move(btn)), {112, 40}, false});
    };
    add("privacyBtn", "隐私政策", BtnType::PRIVACY);
    add("ageTipsBtn", "适龄提示", BtnType::AGE);
    // The screen's top bar places them again where its layout wants them.
    ui::CentredRow(items, ui::CardBox({240, 44}), 12);
    return row;
}
