// The builders of the dialogs' and panels' cards place what they hold with the
// layout helpers (lines stacked from an edge, rows, anchors), never by a
// coordinate: a moved or resized line moves the ones after it, and nothing
// is left where an old offset put it. Read from the sources, since a
// position that happens to be right cannot be told from one that is laid out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source without its comments, so a comment may speak of offsets.
std::string CodeOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return std::regex_replace(all.str(), std::regex(R"(//[^\n]*)"), "");
}

struct Placing {
    const char* what;
    std::regex pattern;
};

const std::vector<Placing>& Placings() {
    static const std::vector<Placing> placings = {
        {"a node made at a position", std::regex(R"(\b(MakeNode|MakeBox|MakePanel|MakeTitle)\s*\()")},
        {"a node moved to a position", std::regex(R"(\bPlace\s*\(|anchoredPosition)")},
        // An anchor, a position and a size in a row, then the face (buttons).
        {"a widget made at an anchor and a position",
         std::regex(R"(\{[^{}();]*\}\s*,\s*\{[^{}();]*\}\s*,\s*\{[^{}();]*\}\s*,\s*(palette|ui::palette|k)\w*)")},
        {"a widget made at an anchor and a position",
         std::regex(R"((MakeGemIcon|MakeRewardedVideoButton)\s*\([^;]*\{[^{}]*\}\s*,\s*\{)")},
        {"a label made at x, y, w, h", std::regex(R"(AddLabel\s*\([^;]*(,\s*-?[0-9.]+f?){4}\s*[,)])")},
    };
    return placings;
}

bool Placed(const std::string& code, std::string* what = nullptr) {
    for (const Placing& p : Placings()) {
        std::smatch m;
        if (std::regex_search(code, m, p.pattern)) {
            if (what != nullptr) *what = std::string(p.what) + ": " + m.str();
            return true;
        }
    }
    return false;
}

TEST(CardBuilders, PlaceByLayoutNotByCoordinates) {
    const char* source = std::getenv("BRICKFALL_SOURCE");
    const fs::path src = fs::path(source != nullptr ? source : ".") / "src";
    const char* const builders[] = {"ui/Dialogs.cpp",          "play/EndGameLayout.cpp", "ads/ShopDialog.cpp",
                                    "ads/ZorPrefabs.cpp",      "screens/HomeScene.cpp",  "screens/SelectLevelScene.cpp",
                                    "screens/MenuWidgets.cpp"};
    for (const char* file : builders) {
        SCOPED_TRACE(file);
        const std::string code = CodeOf(src / file);
        ASSERT_FALSE(code.empty()) << "not found under " << src;
        std::string what;
        EXPECT_FALSE(Placed(code, &what)) << what;
    }
}

// The patterns see the placings the builders used to make, and not their laid-out forms.
TEST(CardBuilders, ThePatternsTellCoordinatesFromLayout) {
    const struct {
        const char* code;
        bool placed;
    } cases[] = {
        {R"(auto t = MakeNode("timeTxt", {0.5f, 1.0f}, {0, -116}, {420, 40});)", true},
        {R"(infor->layout.anchoredPosition = {0, 40};)", true},
        {R"(AddLabel(*offer, "shopPrice0", "看一次视频即得", 22, ui::palette::kPale, 104, 18, 240, 34);)", true},
        {R"(MakeGemIcon("priceCoin", {0.0f, 0.5f}, {44, 0}, 48))", true},
        {R"(MakeClickButton("giveUpBtn", "放弃", {0.5f, 0}, {98, 64}, {172, 80}, palette::kStopButton, f))", true},
        {R"(AddLabel(*offer, "shopPrice0", "看一次视频即得", 22, ui::palette::kPale, {240, 34});)", false},
        {R"(MakeGemIcon("priceCoin", 48))", false},
        {R"(MakeClickButton("giveUpBtn", "放弃", {172, 80}, palette::kStopButton, f))", false},
        {R"(ui::Anchor(*gem, {64, 64}, {0.0f, 0.5f}, {24, 0});)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Placed(c.code), c.placed) << c.code;
}

}  // namespace
