#pragma once

// The headless automation driver: one JSON command per line in, one JSON
// answer per line out, stepping the real game loop on its virtual clock.
// Tests, bots and QA drive the game through it (protocol in docs/automation.md).

#include <deque>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/RecordingJavaBridge.h"

namespace platform {
class Engine;
class Node;
class Painter;
}  // namespace platform

namespace platform::replay {
class Recorder;
}

namespace platform::automation {

struct DriverOptions {
    double dt = 1.0 / 60;
    // Makes a painter for screenshots when the engine has none (headless).
    // The painter belongs to whoever makes it and must outlive the driver;
    // null means no picture can be made.
    std::function<Painter*()> makePainter;
    // Ad keys requested since the last call; supplied by the game, which owns the ad layer.
    std::function<std::vector<std::string>()> takeAdRequests;
    // Every call made on the Android activity so far; set only when a recording activity stands in for it.
    std::function<std::vector<JavaCall>()> bridgeCalls;
    // Records the changes commands make between frames (preferences, scene
    // loads, SDK messages) into a replay; input is recorded by the engine's Input.
    replay::Recorder* recorder = nullptr;
};

// Answers commands one at a time; RunDriver feeds it from a stream.
class Driver {
public:
    Driver(Engine& engine, DriverOptions options);

    // One command line in, one answer (a JSON object, no newline) out.
    std::string Handle(const std::string& line);
    // True once a quit command was handled.
    bool QuitRequested() const { return quit_; }

private:
    // Keeps members in the order written, so answers read "ok" first.
    using Json = nlohmann::ordered_json;

    Json Dispatch(const Json& cmd);
    Json Frames(const Json& cmd);
    Json KeyCmd(const Json& cmd);
    Json Click(const Json& cmd);
    Json PressOrRelease(const Json& cmd, bool down);
    Json Tap(const Json& cmd);
    Json Resize(const Json& cmd);
    Json InsetsCmd(const Json& cmd);
    Json State();
    Json Screenshot(const Json& cmd);
    Json PrefsCmd();
    Json SetPref(const Json& cmd);
    Json Load(const Json& cmd);
    Json LogCmd();
    Json AdRequests();
    Json Sdk(const Json& cmd);
    Json BridgeCalls();
    Json Digest();

    // The first node of that name active in the hierarchy (scene first, then
    // the persistent objects); null when none is.
    Node* FindActive(const std::string& name);
    // Pointer events go out one per frame, in the order they were asked for.
    void QueuePointer(Vec2 position, bool down, int id = 0);
    void StepOnce(double dt);

    Engine& engine_;
    DriverOptions options_;
    std::deque<PointerEvent> pointerQueue_;
    bool quit_ = false;
};

// Reads commands from `in` until quit or end of input, answering each on `out`
// (flushed per line). Returns the process exit code.
int RunDriver(Engine& engine, std::istream& in, std::ostream& out, const DriverOptions& options);

}  // namespace platform::automation
