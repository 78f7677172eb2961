#include "ui/QuitPrompt.h"

namespace ui {

// Wired to QuitGame once the dialog layer is part of the build.
void OfferToQuit() {}

}  // namespace ui
