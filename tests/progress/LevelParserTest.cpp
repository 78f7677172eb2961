#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/Utils.h"

namespace {

using platform::Vec2;
using Quenby::Utils;

std::vector<std::string> Rows(const std::string& bricks) { return Utils::SplitRows(bricks); }

void ExpectCells(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_TRUE(actual[i].Near(expected[i])) << actual[i].x << "," << actual[i].y;
    }
}

TEST(LevelParser, TwoRowsTopFirstWithBlanksAroundTokens) {
    // The first row has a trailing blank, the second a leading one.
    ExpectCells(Utils::GetPositions({"o x o o ", " x x o x"}), {{1, 1}, {0, 0}, {1, 0}, {3, 0}});
}

TEST(LevelParser, SplitRowsTrimsTheWholeStringAndKeepsEmptyPieces) {
    EXPECT_EQ(Rows("  o x . x o \n"), (std::vector<std::string>{"o x ", " x o"}));
    EXPECT_EQ(Rows("x..x"), (std::vector<std::string>{"x", "", "x"}));
    EXPECT_EQ(Rows("x ."), (std::vector<std::string>{"x ", ""}));
}

TEST(LevelParser, TrailingDotAddsAnEmptyBottomRow) {
    const auto plain = Utils::GetPositions(Rows("o x . x o"));
    const auto dotted = Utils::GetPositions(Rows("o x . x o ."));
    ASSERT_EQ(plain.size(), dotted.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(dotted[i].x, plain[i].x);
        EXPECT_EQ(dotted[i].y, plain[i].y + 1) << "every cell moves up one row";
    }
}

TEST(LevelParser, BlankRowsCountButAddNothing) {
    ExpectCells(Utils::GetPositions({"x", "   ", "", "o x"}), {{0, 3}, {1, 0}});
}

TEST(LevelParser, OnlyTheExactLowerCaseXFills) {
    struct Case {
        const char* token;
        bool filled;
    };
    const Case cases[] = {{"x", true},   {"X", false}, {"x,", false}, {",x", false},
                          {"xx", false}, {"o", false}, {"-", false},  {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const auto cells = Utils::GetPositions({std::string("o ") + c.token});
        if (c.filled) {
            ExpectCells(cells, {{1, 0}});
        } else {
            EXPECT_TRUE(cells.empty());
        }
    }
}

TEST(LevelParser, RunsOfWhiteSpaceSeparateOneToken) { ExpectCells(Utils::GetPositions({"o \t  o\t\tx"}), {{2, 0}}); }

}  // namespace
