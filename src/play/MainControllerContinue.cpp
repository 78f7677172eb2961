// The challenge continue offer: the dialog that sells more time.

#include "platform/Node.h"
#include "play/MainController.h"

void MainController::OfferContinue(int /*cost*/) { ShowEndGame(false, false); }

bool MainController::IsContinueOffered() const { return continuePanel != nullptr && continuePanel->ActiveSelf(); }
