#include "platform/web/WebTextMeasure.h"

#include <algorithm>
#include <cmath>

#include "platform/TextFit.h"
#include "platform/TextLines.h"

extern "C" {
double brickfall_js_text_width(const char* text, int px, int bold);
}

namespace platform::web {

float WebTextMeasure::Width(const std::string& text, float fontSize, bool bold) const {
    const int px = std::max(1, NearestTextPixels(fontSize));
    const float toSize = fontSize / static_cast<float>(px);
    return WidestLine(text, [px, bold, toSize](const std::string& line) {
        return static_cast<float>(std::ceil(brickfall_js_text_width(line.c_str(), px, bold ? 1 : 0))) * toSize;
    });
}

}  // namespace platform::web
