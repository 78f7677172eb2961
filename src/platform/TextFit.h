#pragma once

// The whole-pixel size a painter draws a text command at. Layouts measure and
// break texts at their design size, but the painter draws at the nearest whole
// pixel size on screen, which can come out a few per cent wider (13.5 px drawn
// at 14 px is 3.7 % wider): enough to push the last sign of a flowed notice
// past its box, where the card's clip cuts it. So where the widest line at the
// nearest size is wider than its box, the painter takes the largest smaller
// size at which every line fits. A text wider than its box by more than
// rounding explains (one meant to spill, a box of no width) keeps the nearest
// size, as before.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/TextLines.h"

namespace platform {

constexpr int kLargestTextPixels = 512;

inline int NearestTextPixels(float sizeOnScreen) {
    return std::clamp(static_cast<int>(std::lround(sizeOnScreen)), 0, kLargestTextPixels);
}

// `lineWidth(line, px)`: the width in pixels `line` is drawn at `px`.
template <class LineWidth>
int FitTextPixels(std::string_view text, float sizeOnScreen, float boxWidth, LineWidth&& lineWidth) {
    const int nearest = NearestTextPixels(sizeOnScreen);
    if (nearest <= 1) return nearest;
    const auto fits = [&](int px) {
        bool all = true;
        ForEachLine(text, [&](std::string_view line) {
            if (all && !line.empty() && lineWidth(line, px) > boxWidth) all = false;
        });
        return all;
    };
    if (fits(nearest)) return nearest;
    // Rounding and hinting explain a few per cent, no more.
    const int smallest = std::max(1, std::min(nearest - 1, static_cast<int>(std::floor(sizeOnScreen * 0.92f))));
    for (int px = nearest - 1; px >= smallest; --px)
        if (fits(px)) return px;
    return nearest;
}

// FitTextPixels with the lines' widths remembered per (line, size, weight), so
// a repaint of the same texts measures nothing.
class TextFit {
public:
    // `measure(line, px)` is asked only for a width not remembered.
    template <class Measure>
    int Pixels(std::string_view text, float sizeOnScreen, float boxWidth, bool bold, long long now, Measure&& measure) {
        return FitTextPixels(text, sizeOnScreen, boxWidth, [&](std::string_view line, int px) {
            key_.assign(line);
            key_.push_back('\0');
            key_.append({static_cast<char>(px & 0xFF), static_cast<char>((px >> 8) & 0xFF), bold ? 'b' : 'r'});
            auto it = widths_.find(key_);
            if (it == widths_.end()) it = widths_.emplace(key_, Entry{measure(line, px), 0}).first;
            it->second.lastUsed = now;
            return it->second.width;
        });
    }
    // Forgets widths not asked for in the last `idle` paints.
    void Sweep(long long now, long long idle) {
        std::erase_if(widths_, [&](const auto& kv) { return now - kv.second.lastUsed > idle; });
    }
    std::size_t Remembered() const { return widths_.size(); }

private:
    struct Entry {
        float width;
        long long lastUsed;
    };
    std::unordered_map<std::string, Entry> widths_;
    std::string key_;  // reused so a steady frame looks widths up without allocating
};

}  // namespace platform
