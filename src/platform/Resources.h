#pragma once

// Files under the resources folder: text resources by path without
// extension ("World_2/level_15"), folder listings, and JSON data assets.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Log;

struct DataAsset {
    std::string name;       // file name without extension
    nlohmann::json value;   // the parsed file
};

class Resources {
public:
    Resources(std::filesystem::path root, Log& log);

    // The text of "<root>/<path>.<any extension>" (".json", ".txt" or none),
    // or nullopt. Paths that leave the resources folder are refused.
    std::optional<std::string> LoadText(const std::string& path) const;
    // Asset names (without extension) directly inside a folder, sorted naturally
    // ("level_2" before "level_10").
    std::vector<std::string> ListFolder(const std::string& folder) const;
    // JSON files under a folder (recursively) whose member "type" equals `type`.
    // Files that do not parse are logged and skipped.
    std::vector<DataAsset> LoadDataAssets(const std::string& type, const std::string& folder) const;

    const std::filesystem::path& Root() const { return root_; }
    // The resources folder next to the binary, or the working directory's.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& exePath);

private:
    std::optional<std::filesystem::path> Resolve(const std::string& relative) const;
    bool Inside(const std::filesystem::path& path) const;
    // Writes `line` the first time `key` is reported, so a refused path or a
    // broken file asked for every frame does not flood the log.
    void ReportOnce(const std::string& key, const std::string& line) const;

    std::filesystem::path root_;
    Log& log_;
    mutable std::set<std::string> reported_;
};

}  // namespace platform
