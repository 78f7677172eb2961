#pragma once

// The play screen's overlays for the end of a game: the end-of-game panel and
// the classic continue offer.

#include <memory>

namespace platform {
class Engine;
class Node;
}  // namespace platform

class MainController;

std::unique_ptr<platform::Node> MakeEndGamePanel(platform::Engine& engine, MainController& mc);
std::unique_ptr<platform::Node> MakeContinuePanel(MainController& mc);

class DialogController;

// Registers the continue offer (type Continue) with the play screen's dialog manager.
void AddContinueDialog(DialogController& manager);
