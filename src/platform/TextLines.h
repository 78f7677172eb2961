#pragma once

// The lines of a label's text, as every painter splits them.

#include <algorithm>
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

}  // namespace platform
