#include "platform/sdl/FontTextMeasure.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "platform/Log.h"
#include "platform/TextLines.h"

namespace platform::sdl {

void FontTextMeasure::Close::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

FontTextMeasure::FontTextMeasure(Log& log, std::optional<FontFile> font) : log_(log) {
    ready_ = TTF_Init() == 0;  // counted by SDL_ttf, shared with the painters
    if (!ready_) {
        log_.Write(std::string("sdl: font library failed, texts are measured by estimate: ") + TTF_GetError());
        return;
    }
    font_ = font ? *font : FindChineseFont();
    if (font_.path.empty()) log_.Write("sdl: no Chinese font found, texts are measured by estimate");
}

FontTextMeasure::~FontTextMeasure() {
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* FontTextMeasure::Font(int px, bool bold) const {
    auto& slot = fonts_[{px, bold}];
    if (!slot) {
        slot.reset(TTF_OpenFontIndex(font_.path.c_str(), px, font_.index));
        if (!slot) return nullptr;
        TTF_SetFontHinting(slot.get(), TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(slot.get(), TTF_STYLE_BOLD);
    }
    return slot.get();
}

float FontTextMeasure::Width(const std::string& text, float fontSize, bool bold) const {
    const int px = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
    TTF_Font* font = HasFont() ? Font(px, bold) : nullptr;
    if (font == nullptr) return EstimatedTextWidth(text, fontSize);
    // Measured at the nearest whole size, then scaled to the size asked.
    const float toSize = fontSize / static_cast<float>(px);
    return WidestLine(text, [font, toSize](const std::string& line) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? static_cast<float>(w) * toSize : 0.0f;
    });
}

}  // namespace platform::sdl
