#include "ads/ShopDialog.h"

#include <array>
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
#include "progress/PlaySfx.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"
#include "ui/Widgets.h"

namespace {

struct Product {
    const char* value;
    const char* price;
};
constexpr std::array<Product, 3> kProducts = {{{"200 宝石", "¥6"}, {"550 宝石", "¥12"}, {"1500 宝石", "¥30"}}};

}  // namespace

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
    auto frame = ui::MakeDialogFrame("shopDialog", {480, 600}, card);
    auto& shop = frame->AddComponent<ShopDialog>();
    shop.dialogType = DialogType::Shop;
    shop.hidingAnimation = "hide";
    shop.enableEscapeToClose = true;
    shop.title = &ui::AddDialogTitle(*card, "商店");
    // The layout asks for the interstitial as the shop opens.
    shop.onDialogOpened.Add(shop, [](ShopDialog& d, Dialog&) { d.Shownat(); });

    // The balance where the player decides what to get.
    auto caption = ui::MakeNode("shopCoinsCaption", {0.5f, 1.0f}, {-60, -112}, {160, 44});
    caption->AddComponent<platform::Text>("我的宝石", 26.0f, ui::palette::kPale, platform::TextAlign::Right);
    card->AddChild(std::move(caption));
    auto coins = ui::MakeNode("shopCoins", {0.5f, 1.0f}, {90, -112}, {120, 44});
    coins->AddComponent<platform::Text>("", 30.0f, ui::palette::kGold, platform::TextAlign::Left).bold = true;
    coins->AddComponent<CurrencyBallance>();
    card->AddChild(std::move(coins));

    for (std::size_t i = 0; i < kProducts.size(); ++i) {
        const float top = 160.0f + 86.0f * static_cast<float>(i);
        auto row = ui::MakeNode("shopRow" + std::to_string(i), {0.5f, 1.0f}, {0, -top}, {420, 74}, {0.5f, 1.0f});
        ui::AddImage(*row, Color::White(), platform::art::Panel(ui::palette::kWell.top, ui::palette::kWell.bottom, 18));
        shop.valueTexts.push_back(&ui::AddLabel(*row, "shopValue" + std::to_string(i), kProducts[i].value, 30,
                                                ui::palette::kGold, 20, 7, 220, 60, true));
        shop.valueTexts.back()->align = platform::TextAlign::Left;
        auto buy = ui::MakeNode("shopBuy" + std::to_string(i), {1.0f, 0.5f}, {-12, 0}, {140, 58}, {1.0f, 0.5f});
        const int index = static_cast<int>(i);
        ui::AddButtonFace(*buy, kProducts[i].price, 28, ui::palette::kNextButton, 22)
            .AddListener(shop, [index](ShopDialog& d) { d.OnBuyProduct(index); });
        shop.priceTexts.push_back(buy->GetComponent<platform::Text>());
        row->AddChild(std::move(buy));
        card->AddChild(std::move(row));
    }
    card->AddChild(MakeRewardedVideoButton("shopVideoBtn", {0.5f, 0.0f}, {-80, 62}, {250, 76}));
    ui::AddDialogButton(*card, "shopCloseBtn", "关闭", 140, 62, ui::palette::kStopButton, 130)
        .AddListener(shop, [](ShopDialog& d) { d.Close(); });
    ui::AddDialogTemplate(manager, DialogType::Shop, std::move(frame));
}
