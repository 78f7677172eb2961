#pragma once

// The fuzz harnesses: one class per outside input the game reads. A fuzz
// target and the regression test feed inputs through the same Run, so an
// input that once crashed stays a test in the ordinary build.
//
// A harness keeps what it needs between inputs (a scratch folder, a key) and
// nothing that would let one input change how the next is read. Run aborts
// (through Fail) when a property of the reader is broken, so the fuzzer
// reports it like a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class RecordingJavaBridge;
}  // namespace platform

namespace fuzz {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Empties the folder, keeping the folder itself.
    void Clear() const;

private:
    std::filesystem::path path_;
};

// The game's resources folder: BRICKFALL_RESOURCES, else the checkout's.
std::filesystem::path DefaultResources();
// A headless game as the binary starts it: the ad layer on a recording
// activity, and with `scenes` the scenes and the home screen loaded.
struct Game {
    Game(const std::filesystem::path& resources, bool scenes);
    ~Game();
    platform::RecordingJavaBridge* activity = nullptr;
    std::unique_ptr<platform::Engine> engine;
};

// Reports a broken property and aborts.
[[noreturn]] void Fail(const std::string& what);

// The input as text, bytes unchanged.
std::string AsText(const std::uint8_t* data, std::size_t size);
// The input's lines, without their "\n" (and a "\r" before it).
std::vector<std::string> Lines(std::string_view text);

// A level file: judged by the parser, read through the resources and the
// loader (with its fallback), and its bricks laid out as a level starts.
class LevelHarness {
public:
    void Run(std::string_view text);

private:
    ScratchDir resources_;
};

// A level file played: the game's challenge mode on it as level 1-1 (the
// other resources copied from the game's), pieces hard-dropped for a second
// and a half of play. The game is built once and kept; each input starts the
// play screen afresh.
class LevelPlayHarness {
public:
    explicit LevelPlayHarness(const std::filesystem::path& resources);
    ~LevelPlayHarness();
    void Run(std::string_view text);

private:
    ScratchDir resources_;
    std::unique_ptr<Game> game_;
};

// The preference file: loaded (a bad file is moved aside), every value read
// through the plain and the enciphered getters, every text value also sealed
// with the store's key and read back, then saved and loaded again.
class PrefsHarness {
public:
    void Run(std::string_view text);

private:
    ScratchDir dir_;
};

// Messages from the ad SDK, one "entry<TAB>text" a line, posted to the
// bridge's object the way the Android side sends them, with the ad layer
// started as in the game (built once and kept, as a running game keeps it);
// a frame runs after each.
class SdkHarness {
public:
    explicit SdkHarness(const std::filesystem::path& resources);
    ~SdkHarness();
    void Run(std::string_view text);

private:
    std::unique_ptr<Game> game_;
};

// Ad channel records: record files separated by lines "---", read by the ad
// loader from one channel folder, slots derived.
class AdRecordsHarness {
public:
    static constexpr std::size_t kMaxRecords = 8;
    void Run(std::string_view text);

private:
    ScratchDir resources_;
};

// Automation driver commands, one a line, answered by a fresh driver on a
// headless game (built once; each input starts on the home screen with no
// preferences). Every answer must be one JSON object with "ok".
class DriverHarness {
public:
    // Frames stepped per input at most, so one input stays quick.
    static constexpr long long kMaxFrames = 240;
    explicit DriverHarness(const std::filesystem::path& resources);
    ~DriverHarness();
    void Run(std::string_view text);

private:
    std::unique_ptr<Game> game_;
};

// The start-up fetch answer: the first byte picks the HTTP status (a 2xx, an
// error status or no answer at all), the rest is the body, handed to
// GTil::StoreAnswer on a plain store that already holds an older "ri". Only a
// 2xx answer that is a JSON object with "reportId" may change "ri"; nothing
// else in the store may change, and what it keeps must load back from its file.
class FetchHarness {
public:
    void Run(std::string_view text);

private:
    ScratchDir dir_;
};

// A replay file: ReadReplay must refuse or accept it without throwing, and an
// accepted replay written back with the recorder's line writers must read back
// to the same replay.
class ReplayHarness {
public:
    void Run(std::string_view text);
};

// A sound file as the build writes them: DecodeWav and ReadClipFile must agree
// (the same clip or the same reason), and an accepted clip written back must
// read back sample for sample.
class SoundFileHarness {
public:
    void Run(std::string_view bytes);

private:
    ScratchDir dir_;
};

// The fuzz targets by name ("level", "levelplay", "prefs", "sdk", "adrecords",
// "driver", "fetch", "replay", "sound").
std::vector<std::string> TargetNames();
// A harness of that target, as a function of one input; empty for an unknown name.
std::function<void(std::string_view)> MakeHarness(const std::string& target, const std::filesystem::path& resources);

}  // namespace fuzz
