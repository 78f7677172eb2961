#include "platform/Repaint.h"

#include <limits>

namespace platform {

namespace {

// Past this many changed places, or this share of the area, a full repaint costs less.
constexpr std::size_t kMaxRawRegions = 64;
constexpr long long kFullShareNum = 3;
constexpr long long kFullShareDen = 5;

}  // namespace

void RepaintPlan::Decide(const DisplayList& list, const std::vector<PixelRect>& reach, const std::vector<char>& whole,
                         const PixelRect& area, bool kept) {
    regions_.clear();
    area_ = area;
    full_ = true;
    const bool usable = kept && known_ && area == lastArea_ && reach.size() == list.size();
    if (usable && list.build != 0 && list.build == lastBuild_) {
        full_ = false;  // the same list again: nothing to draw
    } else if (usable && list.basis != 0 && list.basis == lastBuild_) {
        // A pixel that only carried-over commands touch, in both frames, comes out as it was:
        // the same commands in the same order. Everything else is drawn again.
        full_ = false;
        carried_.assign(lastReach_.size(), 0);
        std::int32_t after = -1;  // carried commands must keep their order
        for (std::size_t i = 0; i < list.size() && !full_; ++i) {
            const std::int32_t p = list[i].previous;
            const bool carried = p > after && static_cast<std::size_t>(p) < lastReach_.size() &&
                                 reach[i] == lastReach_[static_cast<std::size_t>(p)];
            if (carried) {
                carried_[static_cast<std::size_t>(p)] = 1;
                after = p;
            } else {
                Add(reach[i]);
            }
        }
        for (std::size_t j = 0; j < lastReach_.size() && !full_; ++j)
            if (carried_[j] == 0) Add(lastReach_[j]);
        if (!full_) Merge();
        if (!full_) TakeWhole(reach, whole);
    }
    if (full_) regions_.clear();
    pixels_ = 0;
    if (full_) pixels_ = area.Pixels();
    for (const PixelRect& r : regions_) pixels_ += r.Pixels();
    if (!full_ && pixels_ * kFullShareDen > area.Pixels() * kFullShareNum) {
        full_ = true;
        regions_.clear();
        pixels_ = area.Pixels();
    }
    lastReach_ = reach;
    lastBuild_ = list.build;
    lastArea_ = area;
    known_ = true;
}

void RepaintPlan::Add(const PixelRect& r) {
    const PixelRect seen = r.Intersect(area_);
    if (seen.Empty()) return;
    for (const PixelRect& o : regions_)
        if (o.Intersect(seen) == seen) return;  // already inside one
    regions_.push_back(seen);
    if (regions_.size() > kMaxRawRegions) full_ = true;
}

void RepaintPlan::TakeWhole(const std::vector<PixelRect>& reach, const std::vector<char>& whole) {
    if (whole.size() != reach.size()) return;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < reach.size(); ++i) {
            if (whole[i] == 0 || reach[i].Empty()) continue;
            for (PixelRect& r : regions_)
                if (r.Meets(reach[i]) && !(r.Intersect(reach[i]) == reach[i])) {
                    r = r.Union(reach[i].Intersect(area_));
                    grew = true;
                }
        }
        if (grew) Merge();
    }
}

void RepaintPlan::Merge() {
    // Overlapping regions become one, so no pixel is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < regions_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < regions_.size() && !merged; ++j)
                if (regions_[i].Meets(regions_[j])) {
                    regions_[i] = regions_[i].Union(regions_[j]);
                    regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // Too many: join the pair whose union adds the fewest pixels, then look for overlaps again.
    while (regions_.size() > kMaxRegions) {
        std::size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < regions_.size(); ++i)
            for (std::size_t j = i + 1; j < regions_.size(); ++j) {
                const long long extra =
                    regions_[i].Union(regions_[j]).Pixels() - regions_[i].Pixels() - regions_[j].Pixels();
                if (extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        regions_[bi] = regions_[bi].Union(regions_[bj]);
        regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(bj));
        Merge();
    }
}

}  // namespace platform
