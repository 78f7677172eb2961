#include "platform/automation/Driver.h"

#include <array>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/Animator.h"
#include "platform/Device.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/StateDigest.h"

namespace platform::automation {

namespace {

using Json = nlohmann::ordered_json;

// A command that cannot be carried out; turned into an error answer.
struct CommandError {
    std::string message;
};

constexpr long long kMaxFramesPerCommand = 10'000'000;
constexpr long long kMaxScreenSide = 4096;  // pixels; a screenshot is one picture of this size

constexpr std::array<std::pair<std::string_view, Key>, 13> kKeyNames{{
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"A", Key::A},
    {"D", Key::D},
    {"W", Key::W},
    {"S", Key::S},
    {"Space", Key::Space},
    {"F", Key::F},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Return", Key::Return},
}};
static_assert(kKeyNames.size() == static_cast<std::size_t>(Key::Count));

Json Ok() { return Json{{"ok", true}}; }

Json Error(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

const Json& Member(const Json& cmd, const char* name) {
    const auto it = cmd.find(name);
    if (it == cmd.end()) throw CommandError{std::string("missing member \"") + name + "\""};
    return *it;
}

std::string StringMember(const Json& cmd, const char* name) {
    const Json& v = Member(cmd, name);
    if (!v.is_string()) throw CommandError{std::string("\"") + name + "\" must be a string"};
    return v.get<std::string>();
}

// The "node" member of a pointer command: a non-empty name (unnamed nodes cannot be aimed at).
std::string NodeMember(const Json& cmd) {
    std::string name = StringMember(cmd, "node");
    if (name.empty()) throw CommandError{"\"node\" must name a node"};
    return name;
}

long long IntMember(const Json& cmd, const char* name) {
    const Json& v = Member(cmd, name);
    if (!v.is_number_integer()) throw CommandError{std::string("\"") + name + "\" must be an integer"};
    return v.get<long long>();
}

double NumberMember(const Json& cmd, const char* name) {
    const Json& v = Member(cmd, name);
    if (!v.is_number()) throw CommandError{std::string("\"") + name + "\" must be a number"};
    return v.get<double>();
}

// The "pointer" member of a pointer command: which finger (0, the mouse, when absent).
int PointerMember(const Json& cmd) {
    if (!cmd.contains("pointer")) return 0;
    const long long id = IntMember(cmd, "pointer");
    if (id < 0 || id > replay::kMaxPointerId)
        throw CommandError{"\"pointer\" must be between 0 and " + std::to_string(replay::kMaxPointerId)};
    return static_cast<int>(id);
}

bool OptionalBool(const Json& cmd, const char* name, bool def) {
    const auto it = cmd.find(name);
    if (it == cmd.end()) return def;
    if (!it->is_boolean()) throw CommandError{std::string("\"") + name + "\" must be true or false"};
    return it->get<bool>();
}

Json PrefToJson(const PrefValue& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

// Visits every node of a subtree, parents before children, in child order.
template <class F>
void Walk(Node& node, F&& visit) {
    visit(node);
    for (const auto& child : node.Children()) Walk(*child, visit);
}

}  // namespace

Driver::Driver(Engine& engine, DriverOptions options) : engine_(engine), options_(std::move(options)) {}

std::string Driver::Handle(const std::string& line) {
    Json answer;
    const Json cmd = Json::parse(line, nullptr, false);
    if (cmd.is_discarded()) {
        answer = Error("bad JSON");
    } else if (!cmd.is_object()) {
        answer = Error("a command is a JSON object");
    } else {
        try {
            answer = Dispatch(cmd);
        } catch (const CommandError& e) {
            answer = Error(e.message);
        } catch (const std::exception& e) {
            // A failing game handler must not end the session; report it and go on.
            answer = Error(std::string("command failed: ") + e.what());
        }
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Driver::Dispatch(const Json& cmd) {
    const std::string name = StringMember(cmd, "cmd");
    if (name == "frames") return Frames(cmd);
    if (name == "key") return KeyCmd(cmd);
    if (name == "click") return Click(cmd);
    if (name == "press") return PressOrRelease(cmd, true);
    if (name == "release") return PressOrRelease(cmd, false);
    if (name == "tap") return Tap(cmd);
    if (name == "resize") return Resize(cmd);
    if (name == "insets") return InsetsCmd(cmd);
    if (name == "state") return State();
    if (name == "screenshot") return Screenshot(cmd);
    if (name == "prefs") return PrefsCmd();
    if (name == "setpref") return SetPref(cmd);
    if (name == "load") return Load(cmd);
    if (name == "log") return LogCmd();
    if (name == "ad_requests") return AdRequests();
    if (name == "sdk") return Sdk(cmd);
    if (name == "bridge_calls") return BridgeCalls();
    if (name == "digest") return Digest();
    if (name == "quit") {
        quit_ = true;
        return Ok();
    }
    throw CommandError{"unknown command \"" + name + "\""};
}

void Driver::StepOnce(double dt) {
    if (!pointerQueue_.empty()) {
        const PointerEvent e = pointerQueue_.front();
        pointerQueue_.pop_front();
        engine_.input().QueuePointer(e.position, e.down, e.id);
    }
    engine_.Step(dt);
}

Json Driver::Frames(const Json& cmd) {
    const long long n = IntMember(cmd, "n");
    if (n < 0 || n > kMaxFramesPerCommand) throw CommandError{"\"n\" must be between 0 and 10000000"};
    double dt = options_.dt;
    if (cmd.contains("dt")) {
        dt = NumberMember(cmd, "dt");
        if (!std::isfinite(dt) || dt <= 0.0 || dt > 10.0) throw CommandError{"\"dt\" must be in (0, 10] seconds"};
    }
    for (long long i = 0; i < n; ++i) StepOnce(dt);
    Json answer = Ok();
    answer["frame"] = engine_.time().frameCount;
    return answer;
}

Json Driver::KeyCmd(const Json& cmd) {
    const std::string keyName = StringMember(cmd, "key");
    const std::string event = StringMember(cmd, "event");
    std::optional<Key> key;
    for (const auto& [n, k] : kKeyNames)
        if (n == keyName) key = k;
    if (!key) throw CommandError{"unknown key \"" + keyName + "\""};
    if (event != "down" && event != "up") throw CommandError{"\"event\" must be \"down\" or \"up\""};
    engine_.input().QueueKey(*key, event == "down");
    return Ok();
}

Node* Driver::FindActive(const std::string& name) {
    for (Node* root : {&engine_.SceneRoot(), &engine_.PersistentRoot()}) {
        Node* found = nullptr;
        Walk(*root, [&](Node& n) {
            if (found == nullptr && n.Name() == name && n.ActiveInHierarchy()) found = &n;
        });
        if (found != nullptr) return found;
    }
    return nullptr;
}

void Driver::QueuePointer(Vec2 position, bool down, int id) { pointerQueue_.push_back({position, down, id}); }

Json Driver::Click(const Json& cmd) {
    const std::string name = NodeMember(cmd);
    Node* node = FindActive(name);
    if (node == nullptr) throw CommandError{"no active node \"" + name + "\""};
    const Vec2 centre = node->WorldRect().Center();
    const int id = PointerMember(cmd);
    QueuePointer(centre, true, id);
    QueuePointer(centre, false, id);
    Json answer = Ok();
    answer["x"] = centre.x;
    answer["y"] = centre.y;
    return answer;
}

Json Driver::PressOrRelease(const Json& cmd, bool down) {
    const std::string name = NodeMember(cmd);
    Node* node = FindActive(name);
    if (node == nullptr) throw CommandError{"no active node \"" + name + "\""};
    const Vec2 centre = node->WorldRect().Center();
    QueuePointer(centre, down, PointerMember(cmd));
    Json answer = Ok();
    answer["x"] = centre.x;
    answer["y"] = centre.y;
    return answer;
}

// The headless screen's size in pixels: the view, the fitting and the
// screenshots follow it from the next frame on.
Json Driver::Resize(const Json& cmd) {
    const long long w = IntMember(cmd, "w");
    const long long h = IntMember(cmd, "h");
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide)
        throw CommandError{"\"w\" and \"h\" must be between 1 and " + std::to_string(kMaxScreenSide)};
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    engine_.SetScreenSize(size);
    if (auto* desktop = dynamic_cast<DesktopDevice*>(&engine_.device())) desktop->SetScreenSize(size);
    // A painter of the old size is dropped; the next screenshot makes one of this size.
    engine_.SetPainter(nullptr);
    const Vec2 view = engine_.ViewSize();
    Json answer = Ok();
    answer["view"] = {view.x, view.y};
    return answer;
}

// The screen's insets in pixels (a notch, a home bar): the layout keeps the
// controls out of them from the next frame on.
Json Driver::InsetsCmd(const Json& cmd) {
    Insets insets;
    for (const auto& [name, edge] : {std::pair{"top", &insets.top}, std::pair{"right", &insets.right},
                                     std::pair{"bottom", &insets.bottom}, std::pair{"left", &insets.left}}) {
        const long long v = cmd.contains(name) ? IntMember(cmd, name) : 0;
        if (v < 0 || v > kMaxScreenSide)
            throw CommandError{std::string("\"") + name + "\" must be between 0 and " + std::to_string(kMaxScreenSide)};
        *edge = static_cast<float>(v);
    }
    engine_.SetScreenInsets(insets);
    return Ok();
}

Json Driver::Tap(const Json& cmd) {
    const double x = NumberMember(cmd, "x");
    const double y = NumberMember(cmd, "y");
    if (!std::isfinite(x) || !std::isfinite(y)) throw CommandError{"\"x\" and \"y\" must be finite"};
    const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    const int id = PointerMember(cmd);
    QueuePointer(p, true, id);
    QueuePointer(p, false, id);
    return Ok();
}

namespace {

// A control a touch works: an interactable button or switch under no group that turned it off.
bool TakesTouches(const Node& n) {
    const auto* button = n.GetComponent<Button>();
    const auto* toggle = n.GetComponent<Toggle>();
    if ((button == nullptr || !button->interactable) && (toggle == nullptr || !toggle->interactable)) return false;
    for (const Node* p = &n; p != nullptr; p = p->Parent())
        if (const auto* g = p->GetComponent<Group>(); g != nullptr && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

}  // namespace

Json Driver::State() {
    Json nodes = Json::object();
    Json animators = Json::array();
    for (Node* root : {&engine_.SceneRoot(), &engine_.PersistentRoot()}) {
        Walk(*root, [&](Node& n) {
            // Templates and switched-off screens are left out: only what can move now.
            if (const auto* anim = n.GetComponent<Animator>(); anim != nullptr && anim->IsActiveAndEnabled())
                animators.push_back(
                    {{"node", n.Name()}, {"state", anim->CurrentStateName()}, {"playing", anim->IsPlaying()}});
            // The first active node of a name wins (the copy on screen, not its
            // switched-off template); with none active, the first of the name.
            if (n.Name().empty()) return;
            const bool active = n.ActiveInHierarchy();
            if (nodes.contains(n.Name()) && (!active || nodes[n.Name()]["active"] == true)) return;
            Json entry{{"active", active}};
            if (const auto* text = n.GetComponent<Text>()) entry["text"] = text->text;
            if (active) {
                const Rect r = n.WorldRect();
                entry["rect"] = {r.x, r.y, r.w, r.h};
                entry["interactive"] = TakesTouches(n);
            }
            nodes[n.Name()] = std::move(entry);
        });
    }
    Json answer = Ok();
    answer["scene"] = engine_.CurrentScene();
    answer["frame"] = engine_.time().frameCount;
    answer["timeScale"] = engine_.time().timeScale;
    answer["nodes"] = std::move(nodes);
    answer["animators"] = std::move(animators);
    const Json views = engine_.Inspect();
    if (views.is_object())
        for (const auto& [section, view] : views.items())
            if (!answer.contains(section)) answer[section] = view;
    return answer;
}

Json Driver::Screenshot(const Json& cmd) {
    const std::string path = StringMember(cmd, "path");
    if (path.empty()) throw CommandError{"\"path\" must not be empty"};
    Painter* painter = engine_.GetPainter();
    if (painter == nullptr && options_.makePainter) {
        painter = options_.makePainter();
        if (painter != nullptr) engine_.SetPainter(painter);
    }
    if (painter == nullptr) throw CommandError{"no painter: screenshots need a renderer"};
    painter->Paint(BuildDisplayList(engine_));
    if (!painter->SavePng(path)) throw CommandError{"could not write \"" + path + "\""};
    Json answer = Ok();
    answer["path"] = path;
    return answer;
}

Json Driver::PrefsCmd() {
    ProtectedPrefs& guarded = engine_.protectedPrefs();
    Json values = Json::object();
    Json enciphered = Json::array();
    for (const auto& [key, value] : engine_.prefs().All()) {
        // An enciphered value is text that reveals to something else; anything
        // else was written through the plain path (or with enciphering off).
        if (const auto* raw = std::get_if<std::string>(&value)) {
            const std::optional<std::string> shown = guarded.Reveal(key);
            if (shown && *shown != *raw) {
                values[key] = *shown;
                enciphered.push_back(key);
                continue;
            }
        }
        values[key] = PrefToJson(value);
    }
    Json answer = Ok();
    answer["prefs"] = std::move(values);
    answer["protected"] = std::move(enciphered);
    return answer;
}

Json Driver::SetPref(const Json& cmd) {
    const std::string key = StringMember(cmd, "key");
    const std::string type = StringMember(cmd, "type");
    const Json& value = Member(cmd, "value");
    const bool guarded = OptionalBool(cmd, "protected", false);
    if (key.empty()) throw CommandError{"\"key\" must not be empty"};

    PrefValue v;
    if (type == "int") {
        if (!value.is_number_integer()) throw CommandError{"\"value\" must be an integer"};
        // Past the signed 64-bit range a number is unsigned only; read as signed it would wrap.
        const bool huge =
            value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max());
        const long long i = huge ? std::numeric_limits<long long>::max() : value.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw CommandError{"\"value\" does not fit a 32-bit integer"};
        v = static_cast<int>(i);
    } else if (type == "float") {
        if (!value.is_number()) throw CommandError{"\"value\" must be a number"};
        v = value.get<float>();
    } else if (type == "bool") {
        if (!value.is_boolean()) throw CommandError{"\"value\" must be true or false"};
        v = value.get<bool>();
    } else if (type == "string") {
        if (!value.is_string()) throw CommandError{"\"value\" must be a string"};
        v = value.get<std::string>();
    } else {
        throw CommandError{"\"type\" must be int, float, bool or string"};
    }

    bool saved = false;
    if (guarded) {
        // The game keeps enciphering on from its first screen, so a saved game is
        // always enciphered: write it that way even before that screen has run.
        ProtectedPrefs& p = engine_.protectedPrefs();
        const bool was = p.Encryption();
        p.SetEncryption(true);
        p.Set(key, v);
        p.SetEncryption(was);
        saved = p.Save();
    } else {
        Prefs& p = engine_.prefs();
        p.Set(key, v);
        saved = p.Save();
    }
    if (!saved) throw CommandError{"the preference store could not be written"};
    if (options_.recorder != nullptr) options_.recorder->NotePref({key, v, guarded});
    return Ok();
}

Json Driver::Load(const Json& cmd) {
    const long long scene = IntMember(cmd, "scene");
    if (scene < 0 || scene > std::numeric_limits<int>::max()) throw CommandError{"\"scene\" must be a scene index"};
    engine_.LoadScene(static_cast<int>(scene));
    if (options_.recorder != nullptr) options_.recorder->NoteLoad(static_cast<int>(scene));
    return Ok();
}

Json Driver::LogCmd() {
    Json answer = Ok();
    answer["lines"] = engine_.log().Drain();
    return answer;
}

Json Driver::AdRequests() {
    if (!options_.takeAdRequests) throw CommandError{"no ad manager is running"};
    Json answer = Ok();
    answer["keys"] = options_.takeAdRequests();
    return answer;
}

// Delivers a message the way the Android ad SDK does: to the bridge's object,
// by entry point, with one text.
Json Driver::Sdk(const Json& cmd) {
    const std::string kObject = "SDKManager";
    const std::string entry = StringMember(cmd, "entry");
    const std::string text = cmd.contains("text") ? StringMember(cmd, "text") : std::string();
    if (entry.empty()) throw CommandError{"\"entry\" must not be empty"};
    if (engine_.FindNode(kObject) == nullptr) throw CommandError{"no object \"" + kObject + "\""};
    engine_.SendMessage(kObject, entry, text);
    if (options_.recorder != nullptr) options_.recorder->NoteMessage(kObject, entry, text);
    return Ok();
}

Json Driver::BridgeCalls() {
    if (!options_.bridgeCalls) throw CommandError{"no recording bridge: start with --record-bridge or --sdk-sim"};
    Json calls = Json::array();
    for (const JavaCall& call : options_.bridgeCalls()) {
        Json args = Json::array();
        for (const JavaArg& a : call.args) std::visit([&](const auto& v) { args.push_back(v); }, a);
        calls.push_back(Json{{"method", call.method}, {"args", std::move(args)}});
    }
    Json answer = Ok();
    answer["calls"] = std::move(calls);
    return answer;
}

Json Driver::Digest() {
    Json answer = Ok();
    answer["frame"] = engine_.time().frameCount;
    answer["digest"] = replay::StateDigest(engine_);
    return answer;
}

int RunDriver(Engine& engine, std::istream& in, std::ostream& out, const DriverOptions& options) {
    Driver driver(engine, options);
    std::string line;
    while (!driver.QuitRequested() && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << driver.Handle(line) << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace platform::automation
