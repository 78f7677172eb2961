#pragma once

// Classic-mode settings and records, the level loader and parser, level
// counting and the star total. All values go through the protected store.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace Quenby {

// Why a level file cannot be played: a short code ("missing", "json",
// "member", "width", "empty") for tools and a sentence for the log.
struct LevelRefusal {
    std::string code;
    std::string reason;
};

class Utils {
public:
    static void SetDifficulty(int value);
    static int GetDifficulty();
    static void SetHighScore(int value);
    static int GetHighScore();
    static void SetHighLine(int value);
    static int GetHighLine();
    static void SetGameMode(int value);
    static int GetGameMode();

    // The level file "World_<w>/level_<l>" parsed; a missing, unparsable or
    // malformed file falls back to "World_1/level_1"; nullopt when even that
    // one is unusable (logged).
    static std::optional<nlohmann::json> LoadLevelJson(int world, int level);
    // One level file at a resources path ("World_2/level_15") read and judged
    // as LoadLevelJson judges it, without the fallback and without logging:
    // the level, or nullopt with `refusal` filled in.
    static std::optional<nlohmann::json> ReadLevel(const std::string& path, LevelRefusal& refusal);
    // A level file's text judged the same way.
    static std::optional<nlohmann::json> ParseLevel(const std::string& text, LevelRefusal& refusal);
    // Cells of the rows of a "bricks" string (top row first), as (column, row).
    static std::vector<platform::Vec2> GetPositions(const std::vector<std::string>& rows);
    // Splits a "bricks" string into rows: trimmed, split at every ".".
    static std::vector<std::string> SplitRows(const std::string& bricks);
    static int GetNumLevels(int world);
    static int GetTotalLevels();
    static int CalculateTotalStar();
};

}  // namespace Quenby
