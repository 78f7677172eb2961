#include "platform/sdl/FontTextMeasure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL_ttf.h>

#include "platform/Log.h"
#include "platform/TextFit.h"
#include "platform/TextLines.h"

namespace platform::sdl {

FontTextMeasure::FontTextMeasure(Log& log, std::optional<FontFile> font) : log_(log) {
    Start();
    if (ready_) face_ = std::make_unique<FontFace>(font ? *font : FindChineseFont(), &log_);
}

FontTextMeasure::FontTextMeasure(Log& log, std::future<FontFile> lookup) : log_(log) {
    Start();
    if (ready_) face_ = std::make_unique<FontFace>(std::move(lookup), &log_);
}

void FontTextMeasure::Start() {
    ready_ = TTF_Init() == 0;  // counted by SDL_ttf, shared with the painters
    if (!ready_)
        log_.Write(std::string("sdl: font library failed, texts are measured by estimate: ") + TTF_GetError());
}

bool FontTextMeasure::HasFont() const {
    const bool has = ready_ && face_ && !face_->File().path.empty();
    if (!has && ready_ && !toldNoFont_) {
        log_.Write("sdl: no Chinese font found, texts are measured by estimate");
        toldNoFont_ = true;
    }
    return has;
}

FontTextMeasure::~FontTextMeasure() {
    face_.reset();
    if (ready_) TTF_Quit();
}

float FontTextMeasure::Width(const std::string& text, float fontSize, bool bold) const {
    const int px = std::max(1, NearestTextPixels(fontSize));
    TTF_Font* font = HasFont() ? face_->At(px, bold) : nullptr;
    if (font == nullptr) return EstimatedTextWidth(text, fontSize);
    // Measured at the nearest whole size, then scaled to the size asked.
    const float toSize = fontSize / static_cast<float>(px);
    return WidestLine(text, [font, toSize](const std::string& line) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 ? static_cast<float>(w) * toSize : 0.0f;
    });
}

}  // namespace platform::sdl
