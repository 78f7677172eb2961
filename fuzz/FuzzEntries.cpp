#include "FuzzEntries.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "ads/AdDataAsset.h"
#include "ads/ZorBridge.h"
#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/ClipFile.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProtectedPrefs.h"
#include "platform/RecordingJavaBridge.h"
#include "platform/Resources.h"
#include "platform/Web.h"
#include "platform/automation/Driver.h"
#include "platform/replay/Replay.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/Utils.h"
#include "ui/GTil.h"
#include "ui/SceneId.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

void WriteFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Fail("cannot write " + file.string());
}

// Equal stored values, where a NaN equals a NaN.
bool SameValue(const platform::PrefValue& a, const platform::PrefValue& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa != nullptr && fb != nullptr && std::isnan(*fa) && std::isnan(*fb)) return true;
    return a == b;
}

// Seals `plain` the way the protected store does, with its key.
std::string Seal(const platform::ProtectedPrefs::Key& key, std::string_view plain) {
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), box.data(), key.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

// The whole-number members of an ad record.
const std::pair<const char*, int AdData::*> kIntMembers[] = {
    {"param", &AdData::param},   {"limit", &AdData::limit},         {"interval", &AdData::interval},
    {"CDTime", &AdData::CDTime}, {"delayTime", &AdData::delayTime}, {"refreshTime", &AdData::refreshTime},
};

// A JSON whole number as an int, when it fits one.
std::optional<int> FitsInt(const nlohmann::json& number) {
    if (number.is_number_unsigned()) {
        const auto v = number.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        return std::nullopt;
    }
    const auto v = number.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// After an answered "setpref": the store holds exactly the value asked for.
void CheckSetPref(platform::Engine& engine, const nlohmann::json& cmd) {
    const std::string key = cmd.at("key").get<std::string>();
    const std::string type = cmd.at("type").get<std::string>();
    const nlohmann::json& value = cmd.at("value");
    const auto guarded = cmd.find("protected");
    platform::ProtectedPrefs& prefs = engine.protectedPrefs();
    const bool was = prefs.Encryption();
    prefs.SetEncryption(guarded != cmd.end() && guarded->get<bool>());
    bool same = true;
    if (type == "int") {
        const std::optional<int> wanted = FitsInt(value);
        same = wanted && prefs.GetInt(key, *wanted ^ 1) == *wanted;
    } else if (type == "bool") {
        same = prefs.GetBool(key, !value.get<bool>()) == value.get<bool>();
    } else if (type == "string") {
        same = prefs.GetString(key, value.get<std::string>() + "?") == value.get<std::string>();
    }
    prefs.SetEncryption(was);
    if (!same) Fail("setpref was answered ok but stored something else: " + cmd.dump());
}

void ReadEveryWay(const platform::ProtectedPrefs& prefs, const std::string& key) {
    (void)prefs.GetInt(key, 7);
    (void)prefs.GetFloat(key, 7.0f);
    (void)prefs.GetBool(key, true);
    (void)prefs.GetString(key, "default");
    (void)prefs.Reveal(key);
}

}  // namespace

// ---- shared pieces ----

Game::Game(const fs::path& resources, bool scenes) {
    platform::BootOptions options;
    options.seed = 1;
    options.resourcesDir = resources;
    options.echoLog = false;
    platform::Services services = platform::MakeServices(options);
    auto java = std::make_unique<platform::RecordingJavaBridge>();
    activity = java.get();
    services.java = std::move(java);
    engine = std::make_unique<platform::Engine>(std::move(services));
    ZorInit::AdManageInit(*engine);
    if (scenes) {
        RegisterGameScenes(*engine);
        engine->LoadScene(static_cast<int>(SceneId::Home));
    }
    engine->Step(kFrame);
}

Game::~Game() = default;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "brickfall-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::Clear() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
}

fs::path DefaultResources() {
    const char* env = std::getenv("BRICKFALL_RESOURCES");
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path(BRICKFALL_FUZZ_DEFAULT_RESOURCES);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string AsText(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// ---- level files ----

void LevelHarness::Run(std::string_view text) {
    Quenby::LevelRefusal refusal;
    const auto parsed = Quenby::Utils::ParseLevel(std::string(text), refusal);
    if (parsed.has_value() != refusal.code.empty()) Fail("a level is refused without a code, or kept with one");
    if (parsed) {
        // What a level start reads from an accepted file.
        (void)Quenby::Utils::GetPositions(Quenby::Utils::SplitRows(parsed->at("bricks").get<std::string>()));
        (void)parsed->at("time").get<int>();
        (void)parsed->at("difficulty").get<int>();
    }

    // Through the resources: the file as level 1-1, and a missing 1-2 that
    // falls back to it. An engine of its own, so no log outlives the input.
    WriteFile(resources_.Path() / "World_1" / "level_1.json", text);
    platform::BootOptions options;
    options.resourcesDir = resources_.Path();
    options.echoLog = false;
    const platform::Engine engine(platform::MakeServices(options));
    const auto read = Quenby::Utils::ReadLevel("World_1/level_1", refusal);
    const auto loaded = Quenby::Utils::LoadLevelJson(1, 1);
    const auto fallback = Quenby::Utils::LoadLevelJson(1, 2);
    if (read.has_value() != parsed.has_value() || loaded.has_value() != parsed.has_value() ||
        fallback.has_value() != parsed.has_value()) {
        Fail("the loader and the parser disagree about a level file");
    }
    if (parsed && (*read != *parsed || *loaded != *parsed || *fallback != *parsed)) {
        Fail("the loader read another level than the parser");
    }
    (void)Quenby::Utils::GetNumLevels(1);
}

// ---- a level played ----

LevelPlayHarness::LevelPlayHarness(const fs::path& resources) {
    for (const auto& entry : fs::directory_iterator(resources)) {
        if (entry.path().filename() != "World_1") {
            fs::copy(entry.path(), resources_.Path() / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    fs::create_directories(resources_.Path() / "World_1");
    game_ = std::make_unique<Game>(resources_.Path(), true);
}

LevelPlayHarness::~LevelPlayHarness() = default;

void LevelPlayHarness::Run(std::string_view text) {
    WriteFile(resources_.Path() / "World_1" / "level_1.json", text);
    platform::Engine& engine = *game_->engine;
    Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
    LevelController::SetCurrentWorld(1);
    LevelController::SetCurrentLevel(1, 1);
    engine.LoadScene(static_cast<int>(SceneId::Play));
    engine.Step(kFrame);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 6 == 0) engine.input().QueueKey(platform::Key::Space, true);
        if (frame % 6 == 1) engine.input().QueueKey(platform::Key::Space, false);
        engine.Step(kFrame);
    }
    engine.LoadScene(static_cast<int>(SceneId::Home));
    engine.Step(kFrame);
    (void)engine.log().Drain();
    (void)ZorMoxaAdManager::TakeAllRequests();
}

// ---- preferences ----

void PrefsHarness::Run(std::string_view text) {
    dir_.Clear();
    const fs::path file = dir_.Path() / "prefs.json";
    WriteFile(file, text);
    platform::Log log(false);
    platform::Prefs store(file, log);

    platform::ProtectedPrefs::Key key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    platform::ProtectedPrefs guarded(store, key);

    // Values as stored, read plainly and as if enciphered.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [name, value] : store.All()) {
        if (const auto* s = std::get_if<std::string>(&value)) texts.emplace_back(name, *s);
    }
    const std::vector<std::string> names = [&] {
        std::vector<std::string> all;
        for (const auto& entry : store.All()) all.push_back(entry.first);
        return all;
    }();
    for (const bool on : {false, true}) {
        guarded.SetEncryption(on);
        for (const auto& name : names) ReadEveryWay(guarded, name);
    }

    // Each text value as the plain text inside a sealed value, so the reading
    // of deciphered texts ("i:12", "f:nan", "b:true") meets any text too.
    guarded.SetEncryption(true);
    for (const auto& [name, plain] : texts) {
        store.SetString(name, Seal(key, plain));
        ReadEveryWay(guarded, name);
    }

    // What was loaded (and sealed) must come back whole from its own file.
    if (!store.Save()) Fail("the preference file could not be saved");
    platform::Prefs again(file, log);
    if (again.All().size() != store.All().size()) Fail("a saved preference file read back with other keys");
    for (const auto& [name, value] : store.All()) {
        const auto it = again.All().find(name);
        if (it == again.All().end() || !SameValue(it->second, value)) {
            Fail("preference \"" + name + "\" changed across a save");
        }
    }
}

// ---- ad SDK messages ----

SdkHarness::SdkHarness(const fs::path& resources) : game_(std::make_unique<Game>(resources, false)) {}

SdkHarness::~SdkHarness() = default;

void SdkHarness::Run(std::string_view text) {
    platform::Engine& engine = *game_->engine;
    for (const std::string& line : Lines(text)) {
        const std::size_t tab = line.find('\t');
        const std::string entry = line.substr(0, tab);
        const std::string arg = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        engine.PostMessage(ZorBridge::OBJECT_NAME, entry, arg);
        engine.Step(kFrame);
    }
    // Whatever the messages set going is run out: closes, rewards, pauses.
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    (void)ZorMoxaAdManager::TakeAllRequests();
    (void)engine.log().Drain();
}

// ---- ad channel records ----

void AdRecordsHarness::Run(std::string_view text) {
    resources_.Clear();
    const fs::path folder = resources_.Path() / "Ad" / "Init" / "OPPO";
    fs::create_directories(folder);
    std::size_t count = 0;
    std::string record;
    const auto flush = [&] {
        if (count < kMaxRecords) WriteFile(folder / ("record_" + std::to_string(++count) + ".json"), record);
        record.clear();
    };
    std::vector<std::string> texts;
    for (const std::string& line : Lines(text)) {
        if (line == "---") {
            texts.push_back(record);
            flush();
        } else {
            record += line;
            record += '\n';
        }
    }
    texts.push_back(record);
    flush();

    // A whole number that does not fit the member keeps the default, never a
    // wrapped value.
    for (const std::string& one : texts) {
        const auto value = nlohmann::json::parse(one, nullptr, false);
        const auto loaded = value.is_object() ? AdDataFromJson(value, "record", nullptr) : std::nullopt;
        if (!loaded) continue;
        const AdData defaults;
        for (const auto& [name, field] : kIntMembers) {
            const auto it = value.find(name);
            if (it == value.end() || !it->is_number_integer()) continue;
            const std::optional<int> wanted = FitsInt(*it);
            if (loaded->record.*field != wanted.value_or(defaults.*field)) {
                Fail(std::string("ad record member \"") + name + "\" read as " + std::to_string(loaded->record.*field) +
                     " from " + it->dump());
            }
        }
    }

    platform::Log log(false);
    const platform::Resources resources(resources_.Path(), log);
    const std::vector<AdData> records = LoadAdData(resources, "Ad/Init", log);
    if (records.size() > count) Fail("more ad records than files");
}

// ---- automation driver ----

DriverHarness::DriverHarness(const fs::path& resources) : game_(std::make_unique<Game>(resources, true)) {}

DriverHarness::~DriverHarness() = default;

void DriverHarness::Run(std::string_view text) {
    // The game is built once, for speed; each input starts from the home
    // screen with no preferences and a driver of its own.
    platform::Engine& engine = *game_->engine;
    std::vector<std::string> keys;
    for (const auto& entry : engine.prefs().All()) keys.push_back(entry.first);
    for (const auto& key : keys) engine.prefs().DeleteKey(key);
    engine.LoadScene(static_cast<int>(SceneId::Home));
    engine.Step(kFrame);
    (void)engine.log().Drain();
    (void)ZorMoxaAdManager::TakeAllRequests();

    platform::automation::DriverOptions options;
    options.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
    const std::size_t callsBefore = game_->activity->Calls().size();
    options.bridgeCalls = [this, callsBefore] {
        const auto& calls = game_->activity->Calls();
        return std::vector<platform::JavaCall>(calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), calls.end());
    };
    platform::automation::Driver driver(engine, options);
    long long framesLeft = kMaxFrames;
    for (const std::string& line : Lines(text)) {
        if (driver.QuitRequested()) break;
        // Long runs of frames are what the driver is for, not what it reads:
        // they are left out so one input stays quick.
        const auto cmd = nlohmann::json::parse(line, nullptr, false);
        if (cmd.is_object() && cmd.value("cmd", nlohmann::json()) == "frames") {
            const auto n = cmd.find("n");
            if (n != cmd.end() && n->is_number_integer()) {
                const long long frames = n->is_number_unsigned()
                                             ? static_cast<long long>(std::min<std::uint64_t>(
                                                   n->get<std::uint64_t>(), static_cast<std::uint64_t>(kMaxFrames) + 1))
                                             : n->get<long long>();
                if (frames > framesLeft) continue;
                if (frames > 0) framesLeft -= frames;
            }
        }
        const std::string answer = driver.Handle(line);
        const auto parsed = nlohmann::json::parse(answer, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) {
            Fail("the driver answered with something else than an answer: " + answer);
        }
        if (parsed["ok"] == true && cmd.is_object() && cmd.value("cmd", nlohmann::json()) == "setpref") {
            CheckSetPref(engine, cmd);
        }
    }
}

// ---- start-up fetch answer ----

void FetchHarness::Run(std::string_view text) {
    // Statuses an answer arrives with: 2xx, redirects left unfollowed, errors, no answer.
    static constexpr long kStatuses[] = {200, 204, 299, 301, 404, 500, 0, 200};
    platform::WebResponse response;
    if (!text.empty()) {
        response.status = kStatuses[static_cast<unsigned char>(text[0]) % std::size(kStatuses)];
        text.remove_prefix(1);
    } else {
        response.status = 200;
    }
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP " + std::to_string(response.status);
    response.body = std::string(text);

    dir_.Clear();
    const fs::path file = dir_.Path() / "prefs.json";
    platform::Log log(false);
    platform::Prefs store(file, log);
    store.SetString(GTil::REPORT_KEY, "older");
    store.SetInt("volume", 3);
    if (!store.Save()) Fail("the preference file could not be saved");
    const auto before = store.All();

    GTil::StoreAnswer(response, store);

    // What the answer should leave as "ri", judged apart from the handler.
    std::optional<std::string> expected;
    if (response.ok) {
        const auto root = nlohmann::json::parse(response.body, nullptr, false);
        if (root.is_object() && root.contains("reportId")) {
            const auto& id = root["reportId"];
            expected = id.is_string() ? id.get<std::string>() : id.dump();
        }
    }
    auto wanted = before;
    if (expected) wanted[GTil::REPORT_KEY] = *expected;
    if (store.All().size() != wanted.size()) Fail("the fetch answer added or removed a preference");
    for (const auto& [name, value] : wanted) {
        const auto it = store.All().find(name);
        if (it == store.All().end() || !SameValue(it->second, value)) {
            Fail(expected ? "a \"reportId\" was not stored as \"ri\" (or another key changed)"
                          : "an answer without a \"reportId\" changed the store");
        }
    }
    // The store on disk is what it holds.
    platform::Prefs again(file, log);
    if (again.All().size() != wanted.size()) Fail("the stored fetch answer read back with other keys");
    for (const auto& [name, value] : wanted) {
        const auto it = again.All().find(name);
        if (it == again.All().end() || !SameValue(it->second, value)) Fail("the stored fetch answer read back changed");
    }
}

// ---- replay files ----

namespace {

// A replay as the recorder writes it, one line each.
std::string WriteBack(const platform::replay::Replay& replay) {
    namespace rp = platform::replay;
    std::string text = rp::HeaderLine(replay.header) + "\n";
    for (const rp::Event& event : replay.events) text += rp::EventLine(event) + "\n";
    if (replay.endFrame) text += rp::EndLine(*replay.endFrame, replay.digest) + "\n";
    if (replay.crashFrame) text += rp::CrashLine(*replay.crashFrame, replay.crashReason) + "\n";
    return text;
}

}  // namespace

void ReplayHarness::Run(std::string_view text) {
    namespace rp = platform::replay;
    std::variant<rp::Replay, rp::ReadError> read;
    try {
        read = rp::ReadReplay(text);
    } catch (const std::exception& e) {
        Fail(std::string("ReadReplay threw: ") + e.what());
    }
    const auto* replay = std::get_if<rp::Replay>(&read);
    if (replay == nullptr) {
        if (std::get<rp::ReadError>(read).message.empty()) Fail("a replay was refused without a reason");
        return;
    }
    // Written back, it must read to the same replay: the same lines once more,
    // and the same frames to run.
    const std::string written = WriteBack(*replay);
    const auto again = rp::ReadReplay(written);
    const auto* back = std::get_if<rp::Replay>(&again);
    if (back == nullptr) {
        Fail("an accepted replay written back was refused (line " +
             std::to_string(std::get<rp::ReadError>(again).line) + "): " + std::get<rp::ReadError>(again).message);
    }
    if (WriteBack(*back) != written) Fail("an accepted replay written back read back different");
    if (back->LastFrame() != replay->LastFrame() || back->events.size() != replay->events.size()) {
        Fail("an accepted replay written back runs other frames");
    }
}

// ---- sound file ----

void SoundFileHarness::Run(std::string_view bytes) {
    const platform::ClipRead decoded = platform::DecodeWav(bytes, "Fuzz");
    const fs::path file = dir_.Path() / "Fuzz.wav";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const platform::ClipRead read = platform::ReadClipFile(file, "Fuzz");
    if ((decoded.clip == nullptr) != (read.clip == nullptr) || decoded.problem != read.problem)
        Fail("the file and the same bytes in memory were judged differently: " + decoded.problem + " / " + read.problem);
    if (!decoded.clip) {
        if (decoded.problem.empty()) Fail("a sound file was refused without a reason");
        return;
    }
    if (decoded.clip->samples != read.clip->samples) Fail("the file and the same bytes in memory gave other samples");
    if (decoded.clip->samples.empty() || decoded.clip->samples.size() * 2 + 44 > bytes.size())
        Fail("an accepted sound holds more samples than its bytes, or none");
    const platform::ClipRead back = platform::DecodeWav(platform::EncodeWav(*decoded.clip), "Fuzz");
    if (!back.clip || back.clip->samples != decoded.clip->samples) Fail("an accepted sound written back read back different");
}

// ---- by name ----

std::vector<std::string> TargetNames() {
    return {"level", "levelplay", "prefs", "sdk", "adrecords", "driver", "fetch", "replay", "sound"};
}

std::function<void(std::string_view)> MakeHarness(const std::string& target, const fs::path& resources) {
    const auto wrap = [](auto harness) { return [harness](std::string_view input) { harness->Run(input); }; };
    if (target == "level") return wrap(std::make_shared<LevelHarness>());
    if (target == "levelplay") return wrap(std::make_shared<LevelPlayHarness>(resources));
    if (target == "prefs") return wrap(std::make_shared<PrefsHarness>());
    if (target == "sdk") return wrap(std::make_shared<SdkHarness>(resources));
    if (target == "adrecords") return wrap(std::make_shared<AdRecordsHarness>());
    if (target == "driver") return wrap(std::make_shared<DriverHarness>(resources));
    if (target == "fetch") return wrap(std::make_shared<FetchHarness>());
    if (target == "replay") return wrap(std::make_shared<ReplayHarness>());
    if (target == "sound") return wrap(std::make_shared<SoundFileHarness>());
    return {};
}

}  // namespace fuzz
