#pragma once

// Writes a replay as the game runs: the header when the engine is ready, then
// every frame's input as the frame takes it (the engine's Input seam), and the
// changes the driver makes between frames, and the screen size whenever a
// frame finds it changed (a resized window, the driver's resize). Lines reach the file at once (one
// write per frame that has any), so a run that dies leaves the replay so far.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Input.h"
#include "platform/replay/Replay.h"

namespace platform {
class Engine;
}

namespace platform::replay {

class Recorder final : public InputObserver {
public:
    // Creates (or empties) `file`; null with `error` set when it cannot be written.
    static std::unique_ptr<Recorder> Create(const std::filesystem::path& file, std::string& error);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the header with the engine's seed and stored preferences and
    // starts watching its input. `header` gives the launch choices.
    void Start(Engine& engine, Header header);
    // A fatal signal or failed check keeps the file: moved to `keptAs` when
    // that is set (a running replay), else left where it is. After Start, the
    // engine's fatal note (a failed check's message) becomes the crash line's reason.
    void KeepOnCrash(const std::filesystem::path& keptAs, bool terminationSignals);

    // From the recording clock, as a frame begins.
    void NoteClock(double dt, double wall);
    void OnFrameInput(const std::vector<KeyEvent>& keys, const std::vector<PointerEvent>& pointer) override;
    // Changes made between frames; they apply before the next frame.
    void NotePause(bool paused);
    void NotePref(const StoredPref& pref);
    void NoteLoad(int scene);
    void NoteMessage(const std::string& object, const std::string& method, const std::string& text);

    // Writes the end line: the run is complete.
    void Finish(const std::string& digest);
    // Removes the file (a running replay after a clean exit).
    void Discard();
    const std::filesystem::path& File() const { return file_; }

private:
    Recorder(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    void Add(const Event& event);
    void Write(const std::string& line);
    void Flush();

    std::filesystem::path file_;
    int fd_;
    Engine* engine_ = nullptr;
    std::string pending_;
    Vec2 lastScreen_;
    Insets lastInsets_;
    double lastDt_ = 0.0;
    double lastWall_ = 0.0;
    double frameDt_ = 0.0;
    double frameWall_ = 0.0;
    bool clockNoted_ = false;
    bool finished_ = false;
};

}  // namespace platform::replay
