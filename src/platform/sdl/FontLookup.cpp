#include "platform/sdl/FontLookup.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

namespace platform::sdl {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr FcChar32 kProbeGlyph = 0x7ECF;  // 经: a font without it cannot show the menus

FontFile AskFontconfig() {
    FontFile found;
    if (!FcInit()) return found;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return found;
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return found;

    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    // fontconfig always answers with something; make sure it can draw Chinese.
    const bool hasGlyph = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                          FcCharSetHasChar(charset, kProbeGlyph);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    if (hasFile && hasGlyph) found = {reinterpret_cast<const char*>(file), index};
    FcPatternDestroy(match);
    // Nothing else uses fontconfig: release its configuration and caches now.
    FcFini();
    return found;
}

}  // namespace

FontFile FindChineseFont() {
    FontFile f = AskFontconfig();
    std::error_code ec;
    if (!f.path.empty() && std::filesystem::exists(f.path, ec)) return f;
    if (std::filesystem::exists(kFallbackFont, ec)) return {kFallbackFont, 0};
    return {};
}

}  // namespace platform::sdl
