// The include rules between the source folders, the same graph the layer
// libraries of the build enforce (cmake/BrickfallLayers.cmake): the engine seam
// reaches nothing above it, the game's layers only those below them, the screens
// never include each other and only app/ knows every screen; only platform/sdl
// includes SDL and only platform/web emscripten, the ad layer never reaches into
// the play screen, and a scene change never looks for the fader. The grep also
// covers headers no source of a build includes and the browser backend's files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;    // "play/PlayScene.cpp"
    std::string folder;  // "play"
    std::string target;  // "ui/Widgets.h" or "SDL.h"
};

std::vector<Include> Includes() {
    const char* source = std::getenv("BRICKFALL_SOURCE");
    const fs::path src = fs::path(source != nullptr ? source : ".") / "src";
    const std::regex line(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        std::smatch m;
        while (std::getline(in, text)) {
            if (std::regex_search(text, m, line)) found.push_back({rel, rel.substr(0, rel.find('/')), m[1]});
        }
    }
    return found;
}

bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

// The layer a file under src/ belongs to: its folder, or for the engine seam's
// subfolders "platform/<sub>" ("platform" is the seam's own files).
std::string LayerOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    if (top != "platform") return top;
    const auto next = path.find('/', slash + 1);
    return next == std::string::npos ? top : path.substr(0, next);
}

// What each layer may include besides itself (its own library and those it links).
const std::map<std::string, std::set<std::string>>& MayInclude() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform", {}},
        {"platform/replay", {"platform"}},
        {"platform/automation", {"platform", "platform/replay"}},
        {"platform/sdl", {"platform"}},
        {"platform/jni", {"platform"}},
        // The fit into pixels is the one header of platform/sdl it shares (checked below).
        {"platform/web", {"platform", "platform/replay", "platform/automation", "platform/sdl"}},
        {"progress", {"platform"}},
        {"board", {"platform", "progress"}},
        {"ui", {"platform", "progress"}},
        {"ads", {"platform", "progress", "ui"}},
        {"play", {"platform", "progress", "board", "ui", "ads"}},
        {"screens", {"platform", "progress", "board", "ui", "ads"}},
        // The registry and the two entry points: every layer and backend.
        {"app",
         {"platform", "platform/replay", "platform/automation", "platform/sdl", "platform/web", "progress", "board",
          "ui", "ads", "play", "screens"}},
    };
    return table;
}

TEST(LayersTest, EveryFolderIncludesOnlyWhatItMay) {
    const auto includes = Includes();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    const auto& table = MayInclude();
    std::set<std::string> layersSeen;
    for (const Include& inc : includes) {
        SCOPED_TRACE(inc.file + " includes " + inc.target);
        const std::string from = LayerOf(inc.file);
        const std::string to = LayerOf(inc.target);
        const auto rule = table.find(from);
        ASSERT_NE(rule, table.end()) << "a folder the layer table does not know: " << from;
        layersSeen.insert(from);
        // A target outside our folders is a library's header.
        if (to != from && table.count(to) != 0) {
            EXPECT_EQ(rule->second.count(to), 1u) << from << " may not include " << to;
        }
        const bool screenToScreen = (inc.folder == "play" && Under(inc.target, "screens")) ||
                                    (inc.folder == "screens" && Under(inc.target, "play"));
        EXPECT_FALSE(screenToScreen) << "screens reach each other by SceneId";
        const bool knowsScreens = inc.folder != "app" && inc.folder != "screens" && Under(inc.target, "screens");
        EXPECT_FALSE(knowsScreens || (inc.folder != "app" && Under(inc.target, "app")))
            << "only app/ knows every screen";
        bool reachesUp = false;
        for (const char* above : {"board", "play", "progress", "screens", "ui", "ads", "app"}) {
            reachesUp = reachesUp || (inc.folder == "platform" && Under(inc.target, above));
        }
        EXPECT_FALSE(reachesUp) << "the engine seam includes nothing above it";
        EXPECT_FALSE(from == "platform/web" && to == "platform/sdl" && inc.target != "platform/sdl/ScreenMapping.h")
            << "the browser backend shares only the fit into pixels with the SDL one";
        EXPECT_FALSE(!Under(inc.file, "platform/sdl") && inc.target.rfind("SDL", 0) == 0)
            << "only platform/sdl includes SDL";
        EXPECT_FALSE(!Under(inc.file, "platform/web") &&
                     (inc.target.rfind("emscripten", 0) == 0 || inc.target.rfind("GLES", 0) == 0))
            << "only platform/web includes emscripten's headers";
    }
    // Every layer of the table has sources, so the table cannot drift from the tree unseen.
    for (const auto& [layer, allowed] : table) EXPECT_EQ(layersSeen.count(layer), 1u) << layer << " has no files";
}

TEST(LayersTest, CallsThatGoThroughAHandOverIncludeNothingOfTheOtherSide) {
    struct Rule {
        const char* from;    // a folder ("ads/") or a file's stem ("ui/CUtils.")
        const char* target;  // an include target or the start of one
        const char* why;
    };
    const Rule rules[] = {
        {"ads/", "play/", "the play screen hands AutoInsertAd what it needs to pause"},
        {"ui/CUtils.", "ui/ScreenFader", "a scene change carries its transition; the engine hands it to the fader"},
        {"ui/", "ads/", "the ad layer hears the shared screens' requests (ui/AdRequests.h)"},
        {"board/", "play/", "a piece asks the game through its host (board/BrickHost.h)"},
        {"platform/Check.", "platform/replay/", "a failed check's message reaches a replay as the engine's fatal note"},
    };
    const auto includes = Includes();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    for (const Include& inc : includes) {
        for (const Rule& r : rules) {
            EXPECT_FALSE(inc.file.rfind(r.from, 0) == 0 && inc.target.rfind(r.target, 0) == 0)
                << inc.file << " includes " << inc.target << ": " << r.why;
        }
    }
}

}  // namespace
