#pragma once

// What a painter that keeps its last frame draws again: from the commands a
// retained list carried over untouched, the output regions where others came,
// went or changed. Each painter says where its commands land in its output
// (its own text metrics and rounding); the decision is the same for all.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace platform {

class RepaintPlan {
public:
    // More regions than this are merged, the closest first.
    static constexpr std::size_t kMaxRegions = 8;

    // `reach[i]`: the output pixels command i may touch (empty: none).
    // `whole[i]` (or none): command i comes out otherwise when cut, so a region
    // that meets it takes all of it. `area`: the part of the output the list is
    // drawn in. `kept`: the painter still holds the frame it painted last, untouched.
    void Decide(const DisplayList& list, const std::vector<PixelRect>& reach, const std::vector<char>& whole,
                const PixelRect& area, bool kept);
    // Everything is drawn again.
    bool Full() const { return full_; }
    // Otherwise, where to draw again: inside the area, none when nothing changed.
    const std::vector<PixelRect>& Regions() const { return regions_; }
    // Pixels to draw again in all (the whole area when full).
    long long Pixels() const { return pixels_; }
    // Nothing painted is known any more: the next plan is full.
    void Forget() { known_ = false; }

private:
    void Add(const PixelRect& r);
    void Merge();
    void TakeWhole(const std::vector<PixelRect>& reach, const std::vector<char>& whole);

    std::vector<PixelRect> lastReach_;
    std::uint64_t lastBuild_ = 0;
    PixelRect lastArea_;
    bool known_ = false;
    bool full_ = true;
    long long pixels_ = 0;
    PixelRect area_;
    std::vector<PixelRect> regions_;
    std::vector<char> carried_;
};

}  // namespace platform
