#pragma once

// A recorded game: how it started (seed, preferences, launch choices) and every
// input in the frame that took it, as JSON lines (docs/replays.md). ReadReplay
// refuses a bad file with a reason; the line writers are what the recorder emits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Input.h"
#include "platform/Prefs.h"

namespace platform::replay {

inline constexpr int kFormatVersion = 2;
// A screen side in pixels, as far as a replay goes.
inline constexpr int kMaxScreenSide = 4096;
// Pointer ids a replay accepts.
inline constexpr int kMaxPointerId = 63;

// One stored preference as the game reads it.
struct StoredPref {
    std::string key;
    PrefValue value;
    bool enciphered = false;
};

struct Header {
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;  // a frame's length unless a frame line says otherwise
    double wall = 0.0;       // the wall clock before the first frame
    bool window = false;     // recorded in a window (else headless)
    Vec2 screen{580.0f, 866.0f};  // the engine's screen in pixels before the first frame
    Insets insets;                // the screen's insets before the first frame (absent: none)
    std::string channel;     // ad channel name; empty: the ad settings' own
    bool recordBridge = false;
    // The simulated ad SDK and how its slots answer ("SLOT=fail"); absent in older files.
    bool sdkSim = false;
    std::vector<std::string> sdkSimSlots;
    std::vector<StoredPref> prefs;
};

// The clock of one frame, where it differs from the last frame's length and
// from the wall clock moving on by that length.
struct FrameClock {
    std::optional<double> dt;
    std::optional<double> wall;
};
struct KeyInput {
    Key key = Key::Left;
    bool down = false;
};
struct PointerInput {
    Vec2 position;
    bool down = false;
    int id = 0;  // which pointer (absent: 0, the only one of older files)
};
// Happen between frames, before the frame they are filed under.
struct Pause {
    bool paused = false;
};
struct SetPref {
    StoredPref pref;
};
struct LoadScene {
    int scene = 0;
};
struct Message {
    std::string object, method, text;
};
// The engine's screen size from this frame on (the view and the layout follow it).
struct ScreenChange {
    Vec2 size;
};
// The screen's insets from this frame on.
struct InsetsChange {
    Insets insets;
};

struct Event {
    long long frame = 0;
    std::variant<FrameClock, KeyInput, PointerInput, Pause, SetPref, LoadScene, Message, ScreenChange, InsetsChange> what;
};

struct Replay {
    Header header;
    std::vector<Event> events;  // frames never go down
    // The end line of a finished run; a run that died has a crash line instead.
    std::optional<long long> endFrame;
    std::string digest;
    std::optional<long long> crashFrame;
    std::string crashReason;
    // The last frame to step: the end, the crash, or the last event. Changes
    // made after it (filed under the frame after) still apply.
    long long LastFrame() const;
};

struct ReadError {
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
};

// Reads the text of a replay file; never throws.
std::variant<Replay, ReadError> ReadReplay(std::string_view text);

// Lines without the newline.
std::string HeaderLine(const Header& header);
std::string EventLine(const Event& event);
std::string EndLine(long long frames, const std::string& digest);
std::string CrashLine(long long frame, const std::string& reason);

}  // namespace platform::replay
