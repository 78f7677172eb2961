// The layout helpers: text flowed to a width, rows and columns that spread
// what is left over, a card fitted into a rectangle, and the ads' rectangles
// with the safe area they leave.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/TextMeasure.h"
#include "platform/Text.h"
#include "ui/AdSpace.h"
#include "ui/Layout.h"
#include "support/TestEngine.h"

namespace {

using platform::Node;
using platform::Rect;
using platform::Vec2;

TEST(FlowText, BreaksAtTheWidthAndKeepsParagraphs) {
    const struct {
        const char* text;
        float width;
        const char* flowed;
    } cases[] = {
        {"一二三四五六", 40, "一二\n三四\n五六"},      // CJK breaks between any two signs (20 a sign)
        {"一二三\n四五", 60, "一二三\n四五"},          // a paragraph break stays, nothing added
        {"ab cd ef", 70, "ab cd\nef"},                 // a latin word moves whole (11 a letter)
        {"一二 three", 70, "一二\nthree"},
        {"一二。三", 40, "一二。\n三"},           // a full stop never starts a line: it hangs
        {"", 50, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = ui::FlowText(c.text, c.width, 20);
        EXPECT_EQ(out, c.flowed);
        // No line wider than the width.
        std::size_t start = 0;
        while (start <= out.size()) {
            const std::size_t nl = out.find('\n', start);
            const std::string line = out.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            // Only a hanging full stop may pass the width, by its own.
            const bool hangs = line.size() >= 3 && line.compare(line.size() - 3, 3, "。") == 0;
            EXPECT_LE(ui::TextWidth(line, 20), c.width + (hangs ? 20 : 0)) << line;
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
}

TEST(SizeToText, TheLabelIsAsLargeAsItsLines) {
    Node n("label");
    auto& t = n.AddComponent<platform::Text>("分数\n12345", 20.0f);
    ui::SizeToText(t, {5, 2});
    EXPECT_FLOAT_EQ(n.Layout().sizeDelta.x, 5 * 0.55f * 20 + 10);
    EXPECT_FLOAT_EQ(n.Layout().sizeDelta.y, 2 * ui::LineHeight(20) + 4);
}

// A backend's measure on the engine is what labels and flowed text follow;
// without an engine the estimate stands in (the tests above).
TEST(TextMeasure, LabelsAndFlowedTextFollowTheEnginesMeasure) {
    // Every sign 10 units wide at any size: nothing like the estimate.
    struct Fixed final : platform::TextMeasure {
        float Width(const std::string& text, float, bool) const override {
            float w = 0;
            for (const char c : text) w += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10.0f : 0.0f;
            return w;
        }
    } fixed;
    testsupport::TempDir dir;
    auto engine = testsupport::MakeTestEngine(dir.Path());
    engine->SetTextMeasure(&fixed);
    Node n("label");
    auto& t = n.AddComponent<platform::Text>("分数12", 20.0f);
    ui::SizeToText(t, {5, 2});
    EXPECT_FLOAT_EQ(n.Layout().sizeDelta.x, 4 * 10 + 10);
    EXPECT_EQ(ui::FlowText("一二三四五", 30, 20), "一二三\n四五");
    engine->SetTextMeasure(nullptr);
    EXPECT_EQ(ui::FlowText("一二三四五", 30, 20), "一\n二\n三\n四\n五") << "the estimate again";
}

TEST(Column, SpreadsTheRoomLeftOverAndShrinksWhatDoesNotFit) {
    Node parent("parent");
    parent.Stretch();
    Node& a = parent.CreateChild("a");
    Node& b = parent.CreateChild("b");
    const std::vector<ui::LayoutItem> items{{&a, {100, 100}, false}, {&b, {200, 50}, true}};
    // Room to spare: scale 1, the 250 units left over in three equal gaps.
    std::vector<Rect> placed;
    EXPECT_FLOAT_EQ(ui::Column(items, {0, 0, 300, 400}, {10, 1.0f, 0}, &placed), 1.0f);
    ASSERT_EQ(placed.size(), 2u);
    const Rect ra = a.WorldRect(), rb = b.WorldRect();
    EXPECT_EQ(ra, placed[0]);
    EXPECT_FLOAT_EQ(400 - (ra.y + ra.h), ra.y - (rb.y + rb.h));
    EXPECT_FLOAT_EQ(ra.y - (rb.y + rb.h), rb.y);
    EXPECT_FLOAT_EQ(ra.x + ra.w / 2, 150);  // centred across
    EXPECT_FLOAT_EQ(rb.w, 300);             // stretched across
    // Too little height: everything at one smaller scale, the least gaps kept.
    const float s = ui::Column(items, {0, 0, 300, 100}, {10, 1.0f, 0});
    EXPECT_FLOAT_EQ(s, (100 - 30) / 150.0f);
    EXPECT_FLOAT_EQ(a.WorldRect().h, 100 * s);
    EXPECT_FLOAT_EQ(a.Layout().sizeDelta.y, 100);  // its own size stays the designed one
}

TEST(Row, PlacesLeftToRightAndItemsWithoutANodeKeepTheirRoom) {
    Node parent("parent");
    parent.Stretch();
    Node& b = parent.CreateChild("b");
    std::vector<Rect> placed;
    ui::Row({{nullptr, {100, 40}, false}, {&b, {100, 40}, false}}, {0, 0, 320, 60}, {10, 1.0f, 0}, &placed);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0].x, 40);
    EXPECT_FLOAT_EQ(b.WorldRect().x, 180);
    EXPECT_FLOAT_EQ(b.WorldRect().y, 10);
}

TEST(FitInto, CentresAtTheLargestScaleThatFits) {
    Node parent("parent");
    parent.Stretch();
    Node& card = parent.CreateChild("card");
    EXPECT_FLOAT_EQ(ui::FitInto(card, {200, 100}, {0, 0, 300, 100}, 2.0f), 1.0f);
    EXPECT_EQ(card.WorldRect(), (Rect{50, 0, 200, 100}));
    EXPECT_FLOAT_EQ(ui::FitInto(card, {200, 100}, {0, 0, 1000, 1000}, 2.0f), 2.0f);
}

TEST(KeepContentCentred, WhatACardHoldsStaysInItsMiddleWhenTheCardWidens) {
    Node parent("parent");
    parent.Stretch();
    Node& card = parent.CreateChild("card");
    card.Place({0, 0}, {0, 0}, {100, 50}, {0, 0});
    Node& child = card.CreateChild("child");
    child.Place({0, 0}, {10, 10}, {20, 20}, {0, 0});
    ui::KeepContentCentred(card, {100, 50});
    ui::PlaceRect(card, {0, 0, 300, 50});
    EXPECT_FLOAT_EQ(child.WorldRect().x, 100 + 10);
}

TEST(AdSpace, TheAdsRectanglesAtEveryShape) {
    const struct {
        Vec2 pixels;
        Vec2 view;
    } shapes[] = {{{720, 1280}, {580, 1031.11f}}, {{720, 1600}, {580, 1288.89f}},
                  {{960, 1280}, {649.5f, 866}},   {{1280, 720}, {1539.56f, 866}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.pixels.x);
        const float units = s.view.x / s.pixels.x;
        const Rect banner = ui::BannerRect(s.view, s.pixels);
        // Bottom centre, the shorter side wide, 640:100.
        EXPECT_FLOAT_EQ(banner.y, 0);
        EXPECT_NEAR(banner.x + banner.w / 2, s.view.x / 2, 0.01);
        EXPECT_NEAR(banner.w / units, std::min(s.pixels.x, s.pixels.y), 0.5);
        EXPECT_NEAR(banner.w / banner.h, 6.4, 0.05);
        // The corner spot at the top right, inside the view; the icon its right end.
        const Rect corner = ui::CornerRect(s.view, s.pixels), icon = ui::IconRect(s.view, s.pixels);
        EXPECT_GE(corner.x, 0);
        EXPECT_LE(corner.x + corner.w, s.view.x + 0.01f);
        EXPECT_LE(corner.y + corner.h, s.view.y + 0.01f);
        EXPECT_GT(corner.x, s.view.x / 2);
        EXPECT_GT(corner.y, s.view.y / 2);
        EXPECT_NEAR(icon.x + icon.w, corner.x + corner.w, 0.01);
        EXPECT_FLOAT_EQ(icon.w, icon.h);

        const ui::SafeArea none = ui::ComputeSafeArea(s.view, s.pixels, {});
        EXPECT_EQ(none.area, (Rect{0, 0, s.view.x, s.view.y}));
        EXPECT_EQ(none.TopReserve(), 0);
        const ui::SafeArea both = ui::ComputeSafeArea(s.view, s.pixels, {true, true});
        EXPECT_FLOAT_EQ(both.area.y, banner.h);
        EXPECT_FLOAT_EQ(both.area.h, s.view.y - banner.h);
        EXPECT_NEAR(both.TopReserve(), s.view.y - corner.y, 0.01);
    }
}

// A phone's notch, rounded corners and home bar: the game's area, the banner
// and the corner spot all keep inside the insets, which are screen pixels.
TEST(AdSpace, EverythingKeepsInsideTheScreensInsets) {
    const struct {
        Vec2 pixels;
        platform::Insets insets;
    } cases[] = {
        {{720, 1600}, {96, 0, 60, 0}},   // portrait: the notch on top, the home bar below
        {{1280, 720}, {0, 0, 42, 96}},   // sideways: the notch on the left
        {{960, 1280}, {24, 24, 24, 24}}, // rounded corners all round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels.x);
        const Vec2 view = platform::Engine::FitView(c.pixels);
        const float units = view.x / c.pixels.x;
        const platform::Insets& i = c.insets;
        const Rect inner{i.left * units, i.bottom * units, view.x - (i.left + i.right) * units,
                         view.y - (i.top + i.bottom) * units};
        const auto inside = [&](const Rect& r) {
            return r.x >= inner.x - 0.01f && r.y >= inner.y - 0.01f && r.x + r.w <= inner.x + inner.w + 0.01f &&
                   r.y + r.h <= inner.y + inner.h + 0.01f;
        };
        const ui::SafeArea safe = ui::ComputeSafeArea(view, c.pixels, {true, true}, i);
        EXPECT_EQ(safe.view, (Rect{0, 0, view.x, view.y}));
        EXPECT_NEAR(safe.inner.x, inner.x, 0.01);
        EXPECT_NEAR(safe.inner.y, inner.y, 0.01);
        EXPECT_NEAR(safe.inner.w, inner.w, 0.01);
        EXPECT_NEAR(safe.inner.h, inner.h, 0.01);
        EXPECT_TRUE(inside(safe.banner));
        EXPECT_TRUE(inside(safe.corner));
        // The banner sits on the home bar, centred in what is left; the game's area starts above it.
        EXPECT_NEAR(safe.banner.y, inner.y, 0.01);
        EXPECT_NEAR(safe.banner.x + safe.banner.w / 2, inner.x + inner.w / 2, 0.01);
        EXPECT_NEAR(safe.area.y, inner.y + safe.banner.h, 0.01);
        EXPECT_NEAR(safe.area.y + safe.area.h, inner.y + inner.h, 0.01);
        // The corner spot hangs from the inner top, as far as it does with no insets.
        const ui::SafeArea plain = ui::ComputeSafeArea(view, c.pixels, {true, true});
        EXPECT_NEAR(safe.TopReserve(), plain.TopReserve(), 0.01);
    }
    // Insets wider than the screen leave a sliver, never a negative area.
    const ui::SafeArea swallowed = ui::ComputeSafeArea({580, 866}, {580, 866}, {}, {900, 900, 900, 900});
    EXPECT_GT(swallowed.inner.w, 0);
    EXPECT_GT(swallowed.inner.h, 0);
}

}  // namespace
