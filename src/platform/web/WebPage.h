#pragma once

// The page that runs the game in a browser. The game's side (app/WebMain.cpp)
// says which channel names it knows and starts itself on the engine; the
// page does the rest: services from the browser, the frame loop, the save.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Engine;
class JavaBridge;
}

namespace platform::web {

struct PageGame {
    // The channel's own name for one asked in the page's address (?channel=),
    // empty for a name the game does not know.
    std::function<std::string(const std::string& asked)> channel;
    // The simulated ad SDK, answering the ad layer's calls as on the desktop's
    // --sdk-sim, with the slots' answers of the page's ?sdk-slot=SLOT=ANSWER,...
    std::function<std::unique_ptr<JavaBridge>(const std::vector<std::string>& slotAnswers)> simulatedSdk;
    // Registers the scenes and loads the first; `channel` is empty for the ad settings' own.
    std::function<void(Engine& engine, const std::string& channel)> start;
};

// Builds the page's engine, starts the game and the frame loop; returns at
// once (the browser runs the frames). Non-zero when the page cannot run.
int RunPage(const PageGame& game);

}  // namespace platform::web
