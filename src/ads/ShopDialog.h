#pragma once

// The shop: the balance and the one offer there is, the rewarded video's
// gems. Nothing is sold for money, so no pack is offered (OnBuyProduct, bound
// to nothing, only clicks). Opening it asks for the interstitial "nat".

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
