#include "platform/web/WebTextMeasure.h"

#include <algorithm>
#include <cmath>

extern "C" {
double brickfall_js_text_width(const char* text, int px, int bold);
}

namespace platform::web {

float WebTextMeasure::Width(const std::string& text, float fontSize, bool bold) const {
    const int px = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
    const float toSize = fontSize / static_cast<float>(px);
    double widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (!line.empty()) widest = std::max(widest, std::ceil(brickfall_js_text_width(line.c_str(), px, bold ? 1 : 0)));
        start = end + 1;
    }
    return static_cast<float>(widest) * toSize;
}

}  // namespace platform::web
