// What a painter that keeps its frame draws again: only where commands came,
// went or changed, and everything when it cannot know.

#include "platform/Repaint.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::DisplayList;
using platform::DrawCmd;
using platform::PixelRect;
using platform::RepaintPlan;

constexpr PixelRect kArea{0, 0, 400, 700};

// A list of `n` commands that build `build` carries over from `basis`, each
// pointing at the same place in it unless `fresh` names it.
DisplayList Built(std::size_t n, std::uint64_t build, std::uint64_t basis, const std::vector<std::size_t>& fresh = {}) {
    DisplayList list(n);
    list.build = build;
    list.basis = basis;
    for (std::size_t i = 0; i < n; ++i) list[i].previous = static_cast<std::int32_t>(i);
    for (std::size_t i : fresh) list[i].previous = -1;
    return list;
}

// Four small commands apart from each other, over a backdrop.
std::vector<PixelRect> Reach() { return {kArea, {10, 10, 50, 20}, {300, 10, 60, 20}, {10, 600, 40, 40}, {200, 300, 20, 20}}; }

TEST(RepaintPlanTest, RedrawsWhereCommandsChangedCameOrWent) {
    struct Case {
        const char* what;
        std::vector<std::size_t> fresh;        // commands of the new list not carried over
        std::vector<PixelRect> newReach;       // where the new list's commands land
        std::vector<PixelRect> regions;        // what is drawn again
    };
    std::vector<PixelRect> moved = Reach();
    moved[4] = {200, 340, 20, 20};
    std::vector<PixelRect> grown = Reach();
    grown[1] = {10, 10, 80, 20};
    const std::vector<Case> cases = {
        {"nothing new", {}, Reach(), {}},
        {"a label's text, wider", {1}, grown, {{10, 10, 80, 20}}},
        {"a piece moved: where it was and where it is", {4}, moved, {{200, 340, 20, 20}, {200, 300, 20, 20}}},
        {"two apart", {1, 3}, Reach(), {{10, 10, 50, 20}, {10, 600, 40, 40}}},
        {"moved a little: one region", {4}, [] {
             auto r = Reach();
             r[4] = {205, 305, 20, 20};
             return r;
         }(), {{200, 300, 25, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintPlan plan;
        plan.Decide(Built(5, 1, 0), Reach(), {}, kArea, true);
        ASSERT_TRUE(plan.Full());  // nothing known before
        plan.Decide(Built(5, 2, 1, c.fresh), c.newReach, {}, kArea, true);
        ASSERT_FALSE(plan.Full());
        EXPECT_EQ(plan.Regions(), c.regions);
        long long pixels = 0;
        for (const PixelRect& r : c.regions) pixels += r.Pixels();
        EXPECT_EQ(plan.Pixels(), pixels);
    }
}

TEST(RepaintPlanTest, ACommandGoneIsRedrawnWhereItWas) {
    RepaintPlan plan;
    plan.Decide(Built(5, 1, 0), Reach(), {}, kArea, true);
    DisplayList fewer = Built(4, 2, 1);  // the command at 3 went; the one after it moved up
    fewer[3].previous = 4;
    std::vector<PixelRect> reach = Reach();
    reach.erase(reach.begin() + 3);
    plan.Decide(fewer, reach, {}, kArea, true);
    ASSERT_FALSE(plan.Full());
    EXPECT_EQ(plan.Regions(), (std::vector<PixelRect>{{10, 600, 40, 40}}));
}

TEST(RepaintPlanTest, RepaintsInFullWhenTheKeptFrameCannotBeTrusted) {
    struct Case {
        const char* what;
        DisplayList list;
        PixelRect area;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a list built afresh", Built(5, 0, 0), kArea, true},
        {"built from another build", Built(5, 3, 2), kArea, true},
        {"the output resized", Built(5, 2, 1), {0, 0, 500, 700}, true},
        {"the painter lost its frame", Built(5, 2, 1), kArea, false},
        {"most of the area changed", Built(5, 2, 1, {0}), kArea, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintPlan plan;
        plan.Decide(Built(5, 1, 0), Reach(), {}, kArea, true);
        plan.Decide(c.list, Reach(), {}, c.area, c.kept);
        EXPECT_TRUE(plan.Full());
        EXPECT_TRUE(plan.Regions().empty());
        EXPECT_EQ(plan.Pixels(), c.area.Pixels());
    }
    // The same list painted again draws nothing.
    RepaintPlan plan;
    plan.Decide(Built(5, 1, 0), Reach(), {}, kArea, true);
    plan.Decide(Built(5, 1, 0), Reach(), {}, kArea, true);
    EXPECT_FALSE(plan.Full());
    EXPECT_TRUE(plan.Regions().empty());
}

TEST(RepaintPlanTest, ARegionTakesAllOfACommandThatCuttingWouldChange) {
    // Command 4 is a stretch the renderer would draw differently in part.
    std::vector<PixelRect> reach = Reach();
    reach[4] = {200, 300, 100, 100};
    std::vector<char> whole(5, 0);
    whole[4] = 1;
    RepaintPlan plan;
    plan.Decide(Built(5, 1, 0), reach, whole, kArea, true);
    std::vector<PixelRect> moved = reach;
    moved[1] = {190, 290, 20, 20};  // the label now lies over its corner
    plan.Decide(Built(5, 2, 1, {1}), moved, whole, kArea, true);
    ASSERT_FALSE(plan.Full());
    EXPECT_EQ(plan.Regions(), (std::vector<PixelRect>{{190, 290, 110, 110}, {10, 10, 50, 20}}));
}

TEST(RepaintPlanTest, ManyPlacesAreJoinedIntoAFewRegions) {
    const std::size_t n = 20;
    std::vector<PixelRect> before, after;
    for (std::size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(i % 5) * 80, y = static_cast<int>(i / 5) * 40;
        before.push_back({x, y, 10, 10});
        after.push_back({x, y + 2, 10, 10});
    }
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < n; ++i) all.push_back(i);
    RepaintPlan plan;
    plan.Decide(Built(n, 1, 0), before, {}, kArea, true);
    plan.Decide(Built(n, 2, 1, all), after, {}, kArea, true);
    ASSERT_FALSE(plan.Full());
    EXPECT_LE(plan.Regions().size(), RepaintPlan::kMaxRegions);
    // Every changed place is inside a region, and no two regions overlap.
    for (std::size_t i = 0; i < n; ++i)
        for (const PixelRect& place : {before[i], after[i]}) {
            bool inside = false;
            for (const PixelRect& r : plan.Regions()) inside = inside || r.Intersect(place) == place;
            EXPECT_TRUE(inside) << i;
        }
    for (std::size_t a = 0; a < plan.Regions().size(); ++a)
        for (std::size_t b = a + 1; b < plan.Regions().size(); ++b)
            EXPECT_FALSE(plan.Regions()[a].Meets(plan.Regions()[b]));
}

}  // namespace
