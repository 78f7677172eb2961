#include "ads/ShopDialog.h"

#include <memory>
#include <string>

#include "ads/RewardedVideoButton.h"
#include "ads/ZorGlobal.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyBallance.h"
#include "progress/CurrencyController.h"
#include "progress/PlaySfx.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/Layout.h"
#include "ui/Palette.h"
#include "ui/Widgets.h"

void ShopDialog::Remap(const platform::CloneMap& map) {
    Dialog::Remap(map);
    for (auto*& t : valueTexts) t = map.Map(t);
    for (auto*& t : priceTexts) t = map.Map(t);
}

void ShopDialog::OnBuyProduct(int /*index*/) { PlayButtonSound(); }

void ShopDialog::Shownat() { ZorGlobal::StartAds().CallAds("nat", nullptr, nullptr); }

void AddShopDialog(DialogController& manager) {
    using platform::Color;
    using platform::Node;
    Node* card = nullptr;
    auto frame = ui::MakeDialogFrame("shopDialog", {480, 480}, card);
    auto& shop = frame->AddComponent<ShopDialog>();
    shop.dialogType = DialogType::Shop;
    shop.hidingAnimation = "hide";
    shop.enableEscapeToClose = true;
    shop.title = &ui::AddDialogTitle(*card, "商店");
    // The layout asks for the interstitial as the shop opens.
    shop.onDialogOpened.Add(shop, [](ShopDialog& d, Dialog&) { d.Shownat(); });

    // The balance where the player decides what to get.
    auto balance = ui::MakeSized("shopCoinsRow", {300, 44});
    auto caption = ui::MakeSized("shopCoinsCaption", {160, 44});
    caption->AddComponent<platform::Text>(std::string("我的") + CurrencyController::CURRENCY_NAME, 26.0f,
                                          ui::palette::kPale, platform::TextAlign::Right);
    Node& captionNode = balance->AddChild(std::move(caption));
    auto coins = ui::MakeSized("shopCoins", {120, 44});
    coins->AddComponent<platform::Text>("", 30.0f, ui::palette::kGold, platform::TextAlign::Left).SetBold(true);
    coins->AddComponent<CurrencyBallance>();
    Node& coinsNode = balance->AddChild(std::move(coins));
    ui::CentredRow({{&captionNode, {160, 44}, false}, {&coinsNode, {120, 44}, false}}, ui::CardBox({300, 44}), 10);
    ui::AddCardLine(*card, std::move(balance), {300, 44}, 8);

    // The one offer there is: what a watched video gives. No pack is sold.
    constexpr platform::Vec2 offerSize{420, 120};
    auto offer = ui::MakeSized("shopOffer", offerSize);
    ui::AddImage(*offer, Color::White(), platform::art::Panel(ui::palette::kWell.top, ui::palette::kWell.bottom, 18));
    auto gem = ui::MakeGemIcon("shopOfferGem", 64);
    ui::Anchor(*gem, {64, 64}, {0.0f, 0.5f}, {24, 0});
    offer->AddChild(std::move(gem));
    const std::string reward = std::to_string(RewardedVideoButton::REWARD) + " " + CurrencyController::CURRENCY_NAME;
    shop.valueTexts.push_back(&ui::AddLabel(*offer, "shopValue0", reward, 32, ui::palette::kGold, {240, 44}, true));
    shop.valueTexts.back()->SetAlign(platform::TextAlign::Left);
    shop.priceTexts.push_back(&ui::AddLabel(*offer, "shopPrice0", "看一次视频即得", 22, ui::palette::kPale, {240, 34}));
    shop.priceTexts.back()->SetAlign(platform::TextAlign::Left);
    // The words right of the gem, one under the other.
    ui::StackDown({{&shop.valueTexts.back()->GetNode(), {240, 44}, 18, 0},
                   {&shop.priceTexts.back()->GetNode(), {240, 34}, 6, 0}},
                  {104, 0, 240, offerSize.y});
    ui::AddCardLine(*card, std::move(offer), offerSize, 16);

    // What the gems are for, and that nothing here costs money.
    platform::Node& use = ui::AddDialogMessage(
        *card, std::string(CurrencyController::CURRENCY_NAME) + "可在挑战关卡时间到时换取加时\n本游戏不提供付费充值",
        72, 16);
    use.SetName("shopUse");
    use.GetComponent<platform::Text>()->SetFontSize(24);
    use.GetComponent<platform::Text>()->SetColor(ui::palette::kPale);
    // The video on the bottom row, clear of where a channel's native patch appears.
    Node& video = card->AddChild(MakeRewardedVideoButton("shopVideoBtn", {250, 76}));
    ui::CardLines(*card).bottom.push_back(ui::Line::Row({{&video, {250, 76}, false}}, 76, 24, 30));
    ui::AddDialogButton(*card, "shopCloseBtn", "关闭", ui::palette::kStopButton, 130)
        .AddListener(shop, [](ShopDialog& d) { d.Close(); });
    ui::AddDialogTemplate(manager, DialogType::Shop, std::move(frame));
}
