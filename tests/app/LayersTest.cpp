// The include rules between the source folders: the screens never include
// each other, only app/ knows every screen, the engine seam reaches nothing
// above it, only platform/sdl includes SDL and only platform/web emscripten,
// the ad layer never reaches into the play screen, and a scene change never
// looks for the fader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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

TEST(LayersTest, EveryFolderIncludesOnlyWhatItMay) {
    const auto includes = Includes();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found";
    for (const Include& inc : includes) {
        SCOPED_TRACE(inc.file + " includes " + inc.target);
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
        EXPECT_FALSE(!Under(inc.file, "platform/sdl") && inc.target.rfind("SDL", 0) == 0)
            << "only platform/sdl includes SDL";
        EXPECT_FALSE(!Under(inc.file, "platform/web") &&
                     (inc.target.rfind("emscripten", 0) == 0 || inc.target.rfind("GLES", 0) == 0))
            << "only platform/web includes emscripten's headers";
    }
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
