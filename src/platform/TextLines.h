#pragma once

// The lines of a label's text, as every painter and text measure splits them.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Calls f(line) for each line of `text`, without collecting them.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        f(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) return;
        start = nl + 1;
    }
}

inline int LineCount(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The widest of `text`'s lines by `lineWidth`, which is asked only for lines
// that are not empty.
template <class LineWidth>
float WidestLine(const std::string& text, LineWidth lineWidth) {
    float widest = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty()) return;
        const float w = lineWidth(std::string(line));
        if (w > widest) widest = w;
    });
    return widest;
}

}  // namespace platform
