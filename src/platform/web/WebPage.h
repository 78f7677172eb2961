#pragma once

// The page that runs the game in a browser. The game's side (app/WebMain.cpp)
// says which channel names it knows and starts itself on the engine; the
// page does the rest: services from the browser, the frame loop, the save.

#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::web {

struct PageGame {
    // The channel's own name for one asked in the page's address (?channel=),
    // empty for a name the game does not know.
    std::function<std::string(const std::string& asked)> channel;
    // Registers the scenes and loads the first; `channel` is empty for the ad settings' own.
    std::function<void(Engine& engine, const std::string& channel)> start;
};

// Builds the page's engine, starts the game and the frame loop; returns at
// once (the browser runs the frames). Non-zero when the page cannot run.
int RunPage(const PageGame& game);

}  // namespace platform::web
