#pragma once

// The shop: coin packs with their prices (nothing is sold; a purchase only
// clicks) and the rewarded video for free coins. Opening it asks for the
// interstitial "nat".

#include <vector>

#include "ui/Dialog.h"

namespace platform {
class Text;
}  // namespace platform
class DialogController;

class ShopDialog : public DialogT<ShopDialog> {
public:
    void Remap(const platform::CloneMap& map) override;

    void OnBuyProduct(int index);
    void Shownat();

    std::vector<platform::Text*> valueTexts;
    std::vector<platform::Text*> priceTexts;
};

// Registers the shop's template (dialog type 7) with a screen's dialog manager.
void AddShopDialog(DialogController& manager);
