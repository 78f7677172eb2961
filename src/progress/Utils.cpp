#include "progress/Utils.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Engine.h"
#include "progress/Const.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/Store.h"

namespace Quenby {

namespace {

// The board's width (MainController::NUM_COL); kept here so the store does not
// depend on the play code.
constexpr std::size_t kBoardColumns = 10;
constexpr int kMinDifficulty = 1;
constexpr int kMaxDifficulty = 4;
// The classic settings and records in the protected store.
constexpr const char* kDifficultyKey = "difficulty_index";
constexpr const char* kHighScoreKey = "high_score";
constexpr const char* kHighLineKey = "high_line";
constexpr const char* kGameModeKey = "game_mode";
const std::string kFallbackPath = "World_1/level_1";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A row split at runs of white space; a blank row has no tokens.
std::vector<std::string_view> Tokens(std::string_view row) {
    std::vector<std::string_view> tokens;
    row = Trim(row);
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t end = i;
        while (end < row.size() && !IsSpace(row[end])) ++end;
        tokens.push_back(row.substr(i, end - i));
        while (end < row.size() && IsSpace(row[end])) ++end;
        i = end;
    }
    return tokens;
}

std::string LevelPath(int world, int level) {
    return "World_" + std::to_string(world) + "/level_" + std::to_string(level);
}

// Why a level file cannot be played; an empty code when it can.
LevelRefusal Problem(const nlohmann::json& root) {
    if (root.is_discarded()) return {"json", "not valid JSON"};
    if (!root.is_object()) return {"json", "not a JSON object"};
    const auto bricks = root.find("bricks");
    if (bricks == root.end() || !bricks->is_string()) return {"member", "\"bricks\" is missing or not a string"};
    for (const char* member : {"time", "difficulty"}) {
        const auto it = root.find(member);
        if (it == root.end() || !it->is_number_integer()) {
            return {"member", std::string("\"") + member + "\" is missing or not an integer"};
        }
    }
    const auto rows = Utils::SplitRows(bricks->get<std::string>());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t width = Tokens(rows[i]).size();
        if (width > kBoardColumns) {
            return {"width",
                    "row " + std::to_string(i + 1) + " has " + std::to_string(width) + " cells, wider than the board"};
        }
    }
    if (Utils::GetPositions(rows).empty()) return {"empty", "no \"x\" cell"};
    return {};
}

// The parsed file at `path`, or nullopt (logged when it exists but is unusable).
std::optional<nlohmann::json> TryLoad(const std::string& path, bool& missing) {
    LevelRefusal refusal;
    auto root = Utils::ReadLevel(path, refusal);
    missing = refusal.code == "missing";
    if (!root && !missing) progress::store::Log("Level " + path + " refused: " + refusal.reason);
    return root;
}

}  // namespace

void Utils::SetDifficulty(int value) { progress::store::SetProtectedInt(kDifficultyKey, value); }

int Utils::GetDifficulty() {
    return std::clamp(progress::store::GetProtectedInt(kDifficultyKey, kMinDifficulty), kMinDifficulty, kMaxDifficulty);
}

void Utils::SetHighScore(int value) { progress::store::SetProtectedInt(kHighScoreKey, value); }

int Utils::GetHighScore() { return std::max(0, progress::store::GetProtectedInt(kHighScoreKey, 0)); }

void Utils::SetHighLine(int value) { progress::store::SetProtectedInt(kHighLineKey, value); }

int Utils::GetHighLine() { return std::max(0, progress::store::GetProtectedInt(kHighLineKey, 0)); }

void Utils::SetGameMode(int value) { progress::store::SetProtectedInt(kGameModeKey, value); }

int Utils::GetGameMode() {
    // Anything but the challenge mode is played as classic.
    return progress::store::GetProtectedInt(kGameModeKey, GameMode::CLASSIC_MODE) == GameMode::CHALLENGE_MODE
               ? GameMode::CHALLENGE_MODE
               : GameMode::CLASSIC_MODE;
}

std::optional<nlohmann::json> Utils::LoadLevelJson(int world, int level) {
    const std::string path = LevelPath(world, level);
    bool missing = false;
    if (auto root = TryLoad(path, missing)) return root;
    if (path == kFallbackPath) {
        progress::store::Log("Level " + kFallbackPath + " is " + (missing ? "missing" : "unusable") +
                             ": no level can be played");
        return std::nullopt;
    }
    progress::store::Log("Level " + path + (missing ? " not found" : " unusable") + ": playing " + kFallbackPath);
    if (auto root = TryLoad(kFallbackPath, missing)) return root;
    progress::store::Log("Level " + kFallbackPath + " is " + (missing ? "missing" : "unusable") +
                         ": no level can be played");
    return std::nullopt;
}

std::optional<nlohmann::json> Utils::ReadLevel(const std::string& path, LevelRefusal& refusal) {
    auto* engine = platform::Engine::instance;
    const auto text = engine != nullptr ? engine->resources().LoadText(path) : std::nullopt;
    if (!text) {
        refusal = {"missing", "no such level file"};
        return std::nullopt;
    }
    return ParseLevel(*text, refusal);
}

std::optional<nlohmann::json> Utils::ParseLevel(const std::string& text, LevelRefusal& refusal) {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    refusal = Problem(root);
    if (!refusal.code.empty()) return std::nullopt;
    return root;
}

std::vector<platform::Vec2> Utils::GetPositions(const std::vector<std::string>& rows) {
    std::vector<platform::Vec2> cells;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const auto tokens = Tokens(rows[static_cast<std::size_t>(i)]);
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            if (tokens[j] == "x") cells.emplace_back(static_cast<float>(j), static_cast<float>(n - 1 - i));
        }
    }
    return cells;
}

std::vector<std::string> Utils::SplitRows(const std::string& bricks) {
    // Every piece counts, empty ones too: a trailing "." adds an empty bottom row.
    std::vector<std::string> rows;
    const std::string_view text = Trim(bricks);
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        rows.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return rows;
}

int Utils::GetNumLevels(int world) {
    auto* engine = platform::Engine::instance;
    if (engine == nullptr) return 0;
    return static_cast<int>(engine->resources().ListFolder("World_" + std::to_string(world)).size());
}

int Utils::GetTotalLevels() {
    int total = 0;
    for (int w = 1; w <= Const::NUM_WORLD; ++w) total += GetNumLevels(w);
    return total;
}

int Utils::CalculateTotalStar() {
    int total = 0;
    const int unlockedWorld = LevelController::GetUnlockWorld();
    for (int w = 1; w <= unlockedWorld && w <= Const::NUM_WORLD; ++w) {
        const int unlockedLevel = LevelController::GetUnlockLevel(w);
        const int levels = GetNumLevels(w);
        for (int l = 1; l <= unlockedLevel && l <= levels; ++l) total += LevelController::GetNumStar(w, l);
    }
    return total;
}

}  // namespace Quenby
