#pragma once

// The fixed world tables: how many worlds, their names, and the star totals that open them.

#include <array>
#include <string_view>

class Const {
public:
    static constexpr int NUM_WORLD = 4;
    static constexpr std::array<std::string_view, NUM_WORLD> WORLD_NAMES = {"菜鸟", "进阶", "大师", "专家"};
    // Index w - 1 is the total that opens world w; index 4 is read once all four are open.
    static constexpr std::array<int, 8> UNLOCK_STARS = {0, 30, 60, 90, 120, 150, 180, 210};
};
