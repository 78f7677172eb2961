#pragma once

// Layout helpers every screen builds with: text measured and flowed to a
// width, labels sized to their text, rows and columns that place their items
// inside a rectangle and spread what is left over, a card fitted into a
// rectangle, and the components that re-run a screen's arrangement when the
// screen's shape or the ads' room changes.
//
// Rectangles are in the parent's lower-left based space; for a node under a
// stretched screen root that is the view (design units, y up).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Service.h"
#include "ui/AdSpace.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

namespace ui {

// Width of the widest line of text, as the engine's text measure gives it:
// the backend's font where it has one, else the estimate (CJK signs one em,
// the rest 0.55 em), the same on every machine.
float TextWidth(const std::string& text, float fontSize, bool bold = false);
// Height of one line of text at a size.
float LineHeight(float fontSize);
// `text` broken into lines no wider than `width` (between any two CJK signs,
// at spaces otherwise); a '\n' in `text` stays a paragraph break.
std::string FlowText(const std::string& text, float width, float fontSize, bool bold = false);

// Sizes the label's node to its text plus `padding` on every side.
void SizeToText(platform::Text& text, platform::Vec2 padding = {8, 4});

// Puts `node` with its lower-left corner at (rect.x, rect.y) of its parent,
// drawn at `scale`, as large as `rect` (its own size is rect / scale).
void PlaceRect(platform::Node& node, platform::Rect rect, float scale = 1.0f);

// Moves the children of `card` (laid out for `size`) into one holder of that
// size centred in the card, so the card's face can stretch across a line
// while what it holds stays together in its middle. Returns the holder.
platform::Node& KeepContentCentred(platform::Node& card, platform::Vec2 size);

// The scale that makes `height` design units at least `pixels` tall on the
// engine's screen now (touch targets, texts); at least 1.
float ScaleForPixels(const platform::Engine& engine, float height, float pixels);

// One thing a row or column places: its node, the size it is designed at, and
// whether it stretches across the line (a card's face) or keeps its width.
struct LayoutItem {
    platform::Node* node = nullptr;
    platform::Vec2 size;
    bool stretch = false;
};

struct FlowOptions {
    float minGap = 10;    // least room between two items and at the ends
    float maxScale = 1.0f;
    float crossPad = 0;   // room kept on both sides across the line
};

// Places the items top to bottom (a column) or left to right (a row) inside
// `box`, all at one scale: the largest that fits, at most `maxScale`. The room
// left over is spread evenly between the items and the ends, so no band stays
// empty. Returns the scale.
// `placed`, when given, receives each item's rectangle (also for items
// without a node, which only keep their room).
float Column(const std::vector<LayoutItem>& items, platform::Rect box, FlowOptions options = {},
             std::vector<platform::Rect>* placed = nullptr);
float Row(const std::vector<LayoutItem>& items, platform::Rect box, FlowOptions options = {},
          std::vector<platform::Rect>* placed = nullptr);

// One line of a card for `StackDown` / `StackUp`: its node, the size it is
// designed at, the room kept before it (negative: it reaches past the box's
// edge, a ribbon over the top) and where it sits across the line (0 at the
// left edge, 0.5 centred, 1 at the right edge).
struct Line {
    Line() = default;
    Line(platform::Node* n, platform::Vec2 s, float b = 0, float a = 0.5f) : node(n), size(s), before(b), across(a) {}
    // A line of `height` holding a row of items.
    static Line Row(std::vector<LayoutItem> items, float height, float before, float gap) {
        Line line(nullptr, {0, height}, before);
        line.row = std::move(items);
        line.gap = gap;
        return line;
    }

    platform::Node* node = nullptr;
    platform::Vec2 size;
    float before = 0;
    float across = 0.5f;
    // A row of buttons instead of a node: the line spans the box (its height
    // `size.y`) and `CentredRow` places these in it, `gap` apart.
    std::vector<LayoutItem> row;
    float gap = 0;
};

// Places the lines of `box` one under the other from its top (`StackDown`) or
// one over the other from its bottom (`StackUp`), each its `before` away from
// the one placed last; a line whose node is switched off keeps no room.
// Returns the part of `box` left over beyond the last line.
platform::Rect StackDown(const std::vector<Line>& lines, platform::Rect box);
platform::Rect StackUp(const std::vector<Line>& lines, platform::Rect box);

// Items side by side, `gap` apart, the group centred in `box` (and each item
// centred across it); switched-off nodes keep no room.
void CentredRow(const std::vector<LayoutItem>& items, platform::Rect box, float gap);

// Puts `node` of `size` with its point `at` (fractions of its size) on the
// same point of its parent, moved `inset` inwards (towards the parent's
// middle): {1, 1} with {8, 8} is 8 in from the top right corner.
void Anchor(platform::Node& node, platform::Vec2 size, platform::Vec2 at, platform::Vec2 inset = {0, 0});

// A card's own rectangle, from its lower-left corner: where its lines go.
inline platform::Rect CardBox(platform::Vec2 size) { return {0, 0, size.x, size.y}; }

// Keeps a card's lines placed: the top lines from its top, the bottom lines
// from its bottom and the middle items spread over the room between them
// (`Column`), again whenever one of them is switched on or off (an end panel
// that shows the stars or the records).
class CardLayout : public platform::ComponentT<CardLayout> {
public:
    void Awake() override { Arrange(); }
    void Update() override;
    void Remap(const platform::CloneMap& map) override;
    void Arrange();

    platform::Vec2 size;
    std::vector<Line> top;
    std::vector<Line> bottom;
    std::vector<LayoutItem> middle;
    float middleGap = 4;

private:
    std::vector<bool> Shows() const;  // which of the lines and row items are switched on
    std::vector<bool> shown_;
};

// Places `node`, designed at `size`, centred in `box` at the largest scale that
// fits (at most `maxScale`). Returns the scale.
float FitInto(platform::Node& node, platform::Vec2 size, platform::Rect box, float maxScale = 1.0f);

// Runs a screen's arrangement when the view or the ads' room changes, first as
// it wakes. Also the screen's word on where dialogs and panels may go
// (`dialogArea`), which the screen's arrangement sets.
class ScreenLayout : public platform::Service<ScreenLayout, platform::ServicePolicy::NewestWins> {
public:
    void Awake() override { Refresh(true); }
    void Update() override { Refresh(false); }
    void Refresh(bool force);

    std::function<void(const SafeArea&)> arrange;
    SafeArea last;
    platform::Rect dialogArea;
    int arranged = 0;  // how many times it ran
};

// Keeps a dialog's or panel's card (its node, designed at `size`) inside the
// screen's dialog area, centred, shrunk when the area is smaller.
class SafeFit : public platform::ComponentT<SafeFit> {
public:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

    platform::Vec2 size{400, 300};
    // How far a part of the card (a heading ribbon) reaches above it; kept in the area too.
    float overhangTop = 0;
    // At most this scale, or more where the screen's pixels are fewer than
    // the design's units (a wide screen), so texts stay readable.
    float maxScale = 1.0f;
};

// Where dialogs go on the screen now: the screen's word, or the safe area
// below the corner spot.
platform::Rect DialogArea(const platform::Engine& engine);

}  // namespace ui
