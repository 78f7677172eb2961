// Judges level files with the game's own loader, so tools/check-levels and
// the game cannot disagree about which files can be played. One JSON object
// a line on stdout.
//
//   level-check --resources DIR   every world folder as the game reads it:
//                                 {"worlds":4} first, then per world
//                                 {"world":w,"levels":n} and one line per
//                                 level file {"world":w,"name":"level_3",...}
//   level-check FILE...           each file's text judged as a level:
//                                 {"file":"...",...}
//
// A verdict is "ok": true, or "ok": false with the loader's "code" and "reason".

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "progress/Const.h"
#include "progress/Utils.h"

namespace {

using Quenby::LevelRefusal;
using Quenby::Utils;

void Print(const nlohmann::json& line) {
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void AddVerdict(nlohmann::json& line, bool ok, const LevelRefusal& refusal) {
    line["ok"] = ok;
    if (!ok) {
        line["code"] = refusal.code;
        line["reason"] = refusal.reason;
    }
}

int CheckResources(const std::filesystem::path& dir) {
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "level-check: no such folder: " << dir.string() << "\n";
        return 2;
    }
    platform::BootOptions options;
    options.resourcesDir = dir;
    options.echoLog = false;
    platform::Engine engine(platform::MakeServices(options));

    Print({{"worlds", Const::NUM_WORLD}});
    for (int world = 1; world <= Const::NUM_WORLD; ++world) {
        const std::string folder = "World_" + std::to_string(world);
        Print({{"world", world}, {"levels", Utils::GetNumLevels(world)}});
        for (const std::string& name : engine.resources().ListFolder(folder)) {
            LevelRefusal refusal;
            const bool ok = Utils::ReadLevel(folder + "/" + name, refusal).has_value();
            nlohmann::json line = {{"world", world}, {"name", name}};
            AddVerdict(line, ok, refusal);
            Print(line);
        }
    }
    return 0;
}

int CheckFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        nlohmann::json line = {{"file", file}};
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        LevelRefusal refusal;
        if (!in || !std::filesystem::is_regular_file(file)) {
            AddVerdict(line, false, {"json", "cannot read the file"});
        } else {
            AddVerdict(line, Utils::ParseLevel(text.str(), refusal).has_value(), refusal);
        }
        Print(line);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--resources") return CheckResources(args[1]);
    if (!args.empty() && args[0].rfind("--", 0) != 0) return CheckFiles(args);
    std::cerr << "usage: level-check --resources DIR | level-check FILE...\n";
    return 2;
}
