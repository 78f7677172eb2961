#include "platform/TextMeasure.h"

#include <algorithm>

namespace platform {

float EstimatedTextWidth(const std::string& text, float fontSize) {
    float widest = 0, w = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (text[i] == '\n') {
            widest = std::max(widest, w);
            w = 0;
        } else {
            w += (len >= 3 ? 1.0f : 0.55f) * fontSize;
        }
        i += len;
    }
    return std::max(widest, w);
}

}  // namespace platform
