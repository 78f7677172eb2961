#include "ads/HomeAds.h"

#include "ads/ShopDialog.h"
#include "ads/ZorPrefabs.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "ui/DialogController.h"
#include "ui/Palette.h"
#include "ui/Widgets.h"

void HomeAds::Start() {
    // The shop is offered from this screen; its template joins the screen's dialogs.
    if (DialogController* dialogs = DialogController::instance) {
        if (dialogs->baseDialogs[static_cast<std::size_t>(DialogType::Shop)] == nullptr) AddShopDialog(*dialogs);
    }
}

void HomeAds::OnShopClick() {
    if (DialogController::instance != nullptr)
        DialogController::instance->ShowDialog(DialogType::Shop, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

std::unique_ptr<platform::Node> MakeHomeAds() {
    auto node = std::make_unique<platform::Node>("homeAds");
    node->Stretch();
    auto& ads = node->AddComponent<HomeAds>();
    node->AddChild(MakeNoticeButtons());
    auto shop = ui::MakeNode("shopBtn", {1.0f, 1.0f}, {-20, -20}, {130, 56}, {1.0f, 1.0f});
    ui::AddButtonFace(*shop, "商店", 28, ui::palette::kNextButton, 22).AddListener(ads, &HomeAds::OnShopClick);
    node->AddChild(std::move(shop));
    return node;
}
