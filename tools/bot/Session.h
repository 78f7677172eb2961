#pragma once

// A headless game for the bot: the real engine, scenes and ad layer on a
// virtual clock, driven through the automation driver, optionally recording
// its replay as the game binary's --record does.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class Engine;
namespace automation {
class Driver;
}
namespace replay {
class Recorder;
}
}  // namespace platform

namespace bot {

struct SessionOptions {
    std::uint64_t seed = 1;
    std::filesystem::path resources;  // the game's resources folder
    std::filesystem::path prefsDir;   // empty: in memory
    std::filesystem::path record;     // empty: no replay
};

class Session {
public:
    // Throws std::runtime_error when the replay file cannot be written.
    explicit Session(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    platform::Engine& Engine() { return *engine_; }
    platform::automation::Driver& Driver() { return *driver_; }
    // Answers one driver command (a JSON object); throws when the driver refuses it.
    std::string Command(const std::string& json);
    // The digest of the state now; ends the replay with it when recording.
    std::string Finish();

private:
    std::unique_ptr<platform::replay::Recorder> recorder_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::automation::Driver> driver_;
};

}  // namespace bot
