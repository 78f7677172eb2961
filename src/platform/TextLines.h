#pragma once

// Lines of a text for the backends' text measures.

#include <cstddef>
#include <string>

namespace platform {

// The widest of `text`'s lines ('\n' breaks them) by `lineWidth`, which is
// asked only for lines that are not empty.
template <class LineWidth>
float WidestLine(const std::string& text, LineWidth lineWidth) {
    float widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const float w = lineWidth(text.substr(start, end - start));
            if (w > widest) widest = w;
        }
        start = end + 1;
    }
    return widest;
}

}  // namespace platform
