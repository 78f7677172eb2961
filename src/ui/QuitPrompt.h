#pragma once

// The first screen's back key: the quit question of the dialog layer.

namespace ui {

void OfferToQuit();

}  // namespace ui
