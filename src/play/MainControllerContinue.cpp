// The challenge continue offer: the dialog that sells more time.

#include <string>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/ContinueDialog.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"
#include "progress/ConfigController.h"
#include "ui/DialogController.h"

// Stops play behind a dialog whose answer decides the game: yes runs AcceptContinue, which charges
// the cost and adds time, while no goes to ShowEndGame as a loss. OnTimeUp calls this only after
// finding the balance covers the price. With no dialog to show, the game ends at once.
void MainController::OfferContinue(int cost) {
    DialogController* dialogs = DialogController::instance;
    auto* dialog =
        dialogs != nullptr ? dynamic_cast<ContinueDialog*>(dialogs->GetDialog(DialogType::Continue)) : nullptr;
    if (dialog == nullptr) {
        GetEngine().log().Write("MainController: no continue dialog on this screen; the game ends");
        ShowEndGame(false, false);
        return;
    }
    // The dialog covers the board; the panels stay as they are.
    gameState = GAMESTATE::PAUSED;
    platform::SetText(dialog->message, std::to_string(cost));
    // The stars are those left after accepting, as AcceptContinue raises continueCount by one: a
    // first offer, at 0, asks StarsFor(1).
    dialog->SetOffer(ConfigController::Config().continueTime, EndGamePanel::StarsFor(continueCount + 1));
    dialog->onYesClick = DialogCallback(*this, [cost](MainController& mc) { mc.AcceptContinue(cost); });
    dialog->onNoClick = DialogCallback(*this, [](MainController& mc) { mc.ShowEndGame(false, false); });
    dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    continueDialog_ = dialog->Handle();
}

bool MainController::IsContinueOffered() const { return continuePanel->ActiveSelf() || continueDialog_.Alive(); }
