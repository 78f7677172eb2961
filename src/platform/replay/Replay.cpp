#include "platform/replay/Replay.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform::replay {

namespace {

using nlohmann::json;

// Six months of frames at 60 a second: more is a damaged file, not a game to step through.
constexpr long long kMaxFrame = 1'000'000'000;

// A line that cannot be read; turned into a ReadError with its line number.
struct Bad {
    std::string message;
};

const json& Need(const json& o, const char* name) {
    const auto it = o.find(name);
    if (it == o.end()) throw Bad{std::string("missing \"") + name + "\""};
    return *it;
}

std::string Text(const json& o, const char* name) {
    const json& v = Need(o, name);
    if (!v.is_string()) throw Bad{std::string("\"") + name + "\" must be a string"};
    return v.get<std::string>();
}

bool Flag(const json& o, const char* name) {
    const json& v = Need(o, name);
    if (!v.is_boolean()) throw Bad{std::string("\"") + name + "\" must be true or false"};
    return v.get<bool>();
}

double Number(const json& v, const char* name) {
    if (!v.is_number()) throw Bad{std::string("\"") + name + "\" must be a number"};
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw Bad{std::string("\"") + name + "\" must be finite"};
    return d;
}

double Number(const json& o, const char* name, bool) { return Number(Need(o, name), name); }

long long Whole(const json& o, const char* name, long long lo, long long hi) {
    const json& v = Need(o, name);
    if (!v.is_number_integer()) throw Bad{std::string("\"") + name + "\" must be a whole number"};
    long long n = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) throw Bad{std::string("\"") + name + "\" is out of range"};
        n = static_cast<long long>(u);
    } else {
        n = v.get<long long>();
    }
    if (n < lo || n > hi) throw Bad{std::string("\"") + name + "\" is out of range"};
    return n;
}

// A screen of whole pixels, as windows and the driver give it.
Vec2 ScreenSize(const json& o) {
    const auto w = Whole(o, "w", 1, kMaxScreenSide), h = Whole(o, "h", 1, kMaxScreenSide);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Each edge whole pixels, no more than the largest screen side.
Insets ReadInsets(const json& o) {
    if (!o.is_object()) throw Bad{"insets are an object with \"top\", \"right\", \"bottom\" and \"left\""};
    const auto edge = [&](const char* name) { return static_cast<float>(Whole(o, name, 0, kMaxScreenSide)); };
    return {edge("top"), edge("right"), edge("bottom"), edge("left")};
}

nlohmann::ordered_json InsetsJson(const Insets& i) {
    return {{"top", static_cast<long long>(i.top)},
            {"right", static_cast<long long>(i.right)},
            {"bottom", static_cast<long long>(i.bottom)},
            {"left", static_cast<long long>(i.left)}};
}

// A frame's length: what the engine and the driver accept.
double FrameLength(const json& v) {
    const double dt = Number(v, "dt");
    if (dt <= 0.0 || dt > 10.0) throw Bad{"\"dt\" must be in (0, 10] seconds"};
    return dt;
}

const char* TypeName(const PrefValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        case 2:
            return "bool";
        default:
            return "string";
    }
}

json PrefJson(const StoredPref& p) {
    json value = std::visit([](const auto& x) { return json(x); }, p.value);
    return {{"key", p.key}, {"type", TypeName(p.value)}, {"value", std::move(value)}, {"protected", p.enciphered}};
}

StoredPref ReadPref(const json& o) {
    if (!o.is_object()) throw Bad{"a preference is an object"};
    StoredPref p;
    p.key = Text(o, "key");
    if (p.key.empty()) throw Bad{"a preference key must not be empty"};
    const std::string type = Text(o, "type");
    const json& v = Need(o, "value");
    if (type == "int") {
        p.value = static_cast<int>(Whole(o, "value", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } else if (type == "float") {
        const double d = Number(v, "value");
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            throw Bad{"\"value\" is out of range"};
        p.value = static_cast<float>(d);
    } else if (type == "bool") {
        if (!v.is_boolean()) throw Bad{"\"value\" must be true or false"};
        p.value = v.get<bool>();
    } else if (type == "string") {
        if (!v.is_string()) throw Bad{"\"value\" must be a string"};
        p.value = v.get<std::string>();
    } else {
        throw Bad{"\"type\" must be int, float, bool or string"};
    }
    p.enciphered = Flag(o, "protected");
    return p;
}

Header ReadHeader(const json& o) {
    if (!o.contains("replay") || !o["replay"].is_string() || o["replay"] != "brickfall")
        throw Bad{"not a Brickfall replay (the first line names \"replay\":\"brickfall\")"};
    const long long version = Whole(o, "version", 0, std::numeric_limits<int>::max());
    if (version != kFormatVersion)
        throw Bad{"replay version " + std::to_string(version) + " is not the one this game reads (" +
                  std::to_string(kFormatVersion) + ")"};
    Header h;
    const json& seed = Need(o, "seed");
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
        throw Bad{"\"seed\" must be a whole number of 0 or more"};
    h.seed = seed.get<std::uint64_t>();
    h.dt = FrameLength(Need(o, "dt"));
    h.wall = Number(o, "wall", true);
    const std::string mode = Text(o, "mode");
    if (mode != "window" && mode != "headless") throw Bad{"\"mode\" must be \"window\" or \"headless\""};
    h.window = mode == "window";
    const json& screen = Need(o, "screen");
    if (!screen.is_object()) throw Bad{"\"screen\" must be an object with \"w\" and \"h\""};
    h.screen = ScreenSize(screen);
    if (o.contains("insets")) h.insets = ReadInsets(o["insets"]);
    h.channel = Text(o, "channel");
    h.recordBridge = Flag(o, "recordBridge");
    if (o.contains("sdkSim")) {
        h.sdkSim = Flag(o, "sdkSim");
        const json& slots = Need(o, "sdkSimSlots");
        if (!slots.is_array()) throw Bad{"\"sdkSimSlots\" must be a list"};
        for (const json& slot : slots) {
            if (!slot.is_string()) throw Bad{"\"sdkSimSlots\" must hold strings"};
            h.sdkSimSlots.push_back(slot.get<std::string>());
        }
    }
    const json& prefs = Need(o, "prefs");
    if (!prefs.is_array()) throw Bad{"\"prefs\" must be a list"};
    for (const json& p : prefs) h.prefs.push_back(ReadPref(p));
    return h;
}

Event ReadEvent(const json& o, const std::string& kind) {
    Event e;
    e.frame = Whole(o, "f", 1, kMaxFrame);
    if (kind == "frame") {
        FrameClock c;
        if (o.contains("dt")) c.dt = FrameLength(o["dt"]);
        if (o.contains("wall")) c.wall = Number(o["wall"], "wall");
        if (!c.dt && !c.wall) throw Bad{"a frame line needs \"dt\" or \"wall\""};
        e.what = c;
    } else if (kind == "key") {
        const auto key = KeyByName(Text(o, "key"));
        if (!key) throw Bad{"unknown key \"" + Text(o, "key") + "\""};
        e.what = KeyInput{*key, Flag(o, "down")};
    } else if (kind == "pointer") {
        const double x = Number(o, "x", true), y = Number(o, "y", true);
        constexpr double kFar = 1e7;  // far outside any screen, still a sane float
        if (std::abs(x) > kFar || std::abs(y) > kFar) throw Bad{"the pointer is out of range"};
        const int id = o.contains("id") ? static_cast<int>(Whole(o, "id", 0, kMaxPointerId)) : 0;
        e.what = PointerInput{{static_cast<float>(x), static_cast<float>(y)}, Flag(o, "down"), id};
    } else if (kind == "pause") {
        e.what = Pause{Flag(o, "paused")};
    } else if (kind == "pref") {
        e.what = SetPref{ReadPref(Need(o, "pref"))};
    } else if (kind == "load") {
        e.what = LoadScene{static_cast<int>(Whole(o, "scene", 0, std::numeric_limits<int>::max()))};
    } else if (kind == "message") {
        Message m{Text(o, "object"), Text(o, "method"), Text(o, "text")};
        if (m.object.empty() || m.method.empty()) throw Bad{"a message names its object and method"};
        e.what = std::move(m);
    } else if (kind == "screen") {
        e.what = ScreenChange{ScreenSize(o)};
    } else if (kind == "insets") {
        e.what = InsetsChange{ReadInsets(o)};
    } else {
        throw Bad{"unknown line type \"" + kind + "\""};
    }
    return e;
}

// Changes made between frames are filed under the frame that follows them.
bool BetweenFrames(const Event& e) {
    return std::holds_alternative<Pause>(e.what) || std::holds_alternative<SetPref>(e.what) ||
           std::holds_alternative<LoadScene>(e.what) || std::holds_alternative<Message>(e.what);
}

// An end at frame `n` may still have changes made after that frame (filed under n + 1), nothing later.
void CheckEndsAfter(const std::vector<Event>& events, long long n) {
    for (auto it = events.rbegin(); it != events.rend() && it->frame > n; ++it)
        if (it->frame > n + 1 || !BetweenFrames(*it)) throw Bad{"the end comes before the last event"};
}

bool IsHex(const std::string& s) {
    if (s.size() != 16) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

long long Replay::LastFrame() const {
    if (endFrame) return *endFrame;
    if (crashFrame) return *crashFrame;
    if (events.empty()) return 0;
    // Cut short: a trailing change between frames needs no frame of its own.
    return BetweenFrames(events.back()) ? events.back().frame - 1 : events.back().frame;
}

std::variant<Replay, ReadError> ReadReplay(std::string_view text) {
    Replay replay;
    int lineNo = 0;
    bool haveHeader = false;
    bool closed = false;  // an end or crash line came; nothing may follow
    std::size_t at = 0;
    try {
        while (at < text.size()) {
            std::size_t next = text.find('\n', at);
            if (next == std::string_view::npos) next = text.size();
            std::string_view line = text.substr(at, next - at);
            at = next + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty()) continue;
            if (closed) throw Bad{"nothing may follow the end of the replay"};
            const json o = json::parse(line, nullptr, false);
            if (o.is_discarded()) throw Bad{"not JSON"};
            if (!o.is_object()) throw Bad{"a line is a JSON object"};
            if (!haveHeader) {
                replay.header = ReadHeader(o);
                haveHeader = true;
                continue;
            }
            const std::string kind = Text(o, "t");
            if (kind == "end") {
                const long long frames = Whole(o, "frames", 0, kMaxFrame);
                CheckEndsAfter(replay.events, frames);
                replay.digest = Text(o, "digest");
                if (!IsHex(replay.digest)) throw Bad{"\"digest\" must be 16 hex digits"};
                replay.endFrame = frames;
                closed = true;
                continue;
            }
            if (kind == "crash") {
                const long long frame = Whole(o, "frame", 0, kMaxFrame);
                CheckEndsAfter(replay.events, frame);
                replay.crashReason = Text(o, "reason");
                replay.crashFrame = frame;
                closed = true;
                continue;
            }
            Event e = ReadEvent(o, kind);
            const long long last = replay.events.empty() ? 0 : replay.events.back().frame;
            if (e.frame < last)
                throw Bad{"frames must not go back (" + std::to_string(e.frame) + " after " + std::to_string(last) +
                          ")"};
            replay.events.push_back(std::move(e));
        }
    } catch (const Bad& bad) {
        return ReadError{lineNo, bad.message};
    } catch (const std::exception& e) {
        return ReadError{lineNo, std::string("unreadable: ") + e.what()};
    }
    if (!haveHeader) return ReadError{0, "empty: no header line"};
    return replay;
}

std::string HeaderLine(const Header& h) {
    json prefs = json::array();
    for (const StoredPref& p : h.prefs) prefs.push_back(PrefJson(p));
    nlohmann::ordered_json screen = {{"w", static_cast<long long>(h.screen.x)},
                                     {"h", static_cast<long long>(h.screen.y)}};
    nlohmann::ordered_json o = {{"replay", "brickfall"},
                                      {"version", kFormatVersion},
                                      {"seed", h.seed},
                                      {"dt", h.dt},
                                      {"wall", h.wall},
                                      {"mode", h.window ? "window" : "headless"},
                                      {"screen", std::move(screen)},
                                      {"channel", h.channel},
                                      {"recordBridge", h.recordBridge},
                                      {"prefs", std::move(prefs)}};
    if (!(h.insets == Insets{})) o["insets"] = InsetsJson(h.insets);
    if (h.sdkSim) {
        o["sdkSim"] = true;
        o["sdkSimSlots"] = h.sdkSimSlots;
    }
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string EventLine(const Event& e) {
    nlohmann::ordered_json o;
    std::visit(
        [&](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, FrameClock>) {
                o = {{"t", "frame"}, {"f", e.frame}};
                if (w.dt) o["dt"] = *w.dt;
                if (w.wall) o["wall"] = *w.wall;
            } else if constexpr (std::is_same_v<T, KeyInput>) {
                o = {{"t", "key"}, {"f", e.frame}, {"key", std::string(KeyName(w.key))}, {"down", w.down}};
            } else if constexpr (std::is_same_v<T, PointerInput>) {
                o = {{"t", "pointer"}, {"f", e.frame}, {"x", w.position.x}, {"y", w.position.y}, {"down", w.down}};
                if (w.id != 0) o["id"] = w.id;
            } else if constexpr (std::is_same_v<T, Pause>) {
                o = {{"t", "pause"}, {"f", e.frame}, {"paused", w.paused}};
            } else if constexpr (std::is_same_v<T, SetPref>) {
                o = {{"t", "pref"}, {"f", e.frame}, {"pref", PrefJson(w.pref)}};
            } else if constexpr (std::is_same_v<T, LoadScene>) {
                o = {{"t", "load"}, {"f", e.frame}, {"scene", w.scene}};
            } else if constexpr (std::is_same_v<T, InsetsChange>) {
                o = {{"t", "insets"}, {"f", e.frame}};
                const nlohmann::ordered_json edges = InsetsJson(w.insets);
                for (const auto& [edge, value] : edges.items()) o[edge] = value;
            } else if constexpr (std::is_same_v<T, ScreenChange>) {
                o = {{"t", "screen"},
                     {"f", e.frame},
                     {"w", static_cast<long long>(w.size.x)},
                     {"h", static_cast<long long>(w.size.y)}};
            } else {
                o = {{"t", "message"}, {"f", e.frame}, {"object", w.object}, {"method", w.method}, {"text", w.text}};
            }
        },
        e.what);
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string EndLine(long long frames, const std::string& digest) {
    const nlohmann::ordered_json o = {{"t", "end"}, {"frames", frames}, {"digest", digest}};
    return o.dump();
}

std::string CrashLine(long long frame, const std::string& reason) {
    const nlohmann::ordered_json o = {{"t", "crash"}, {"frame", frame}, {"reason", reason}};
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform::replay
