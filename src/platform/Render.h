#pragma once

// What a frame draws: the node tree flattened into draw commands in design
// coordinates. The backend paints the list; an unchanged list is not repainted.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Picture.h"
#include "platform/Text.h"

namespace platform {

class Engine;

struct DrawCmd {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    Rect rect;          // design coordinates, y up
    Rect clip;          // visible part; drawing outside is cut
    Color color;        // alpha already multiplied by the groups above
    Picture picture;    // Fill: null draws a plain rectangle
    std::string text;   // Text
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // The index of this same command in the build before, when nothing that
    // makes it has changed since (a retained list's); -1: new or changed.
    std::int32_t previous = -1;
    // The same picture; where it came from does not count.
    bool operator==(const DrawCmd& o) const {
        return kind == o.kind && rect == o.rect && clip == o.clip && color == o.color && picture == o.picture &&
               text == o.text && fontSize == o.fontSize && align == o.align && bold == o.bold;
    }
};

// The commands in drawing order, and which build of a retained list they are.
class DisplayList : public std::vector<DrawCmd> {
public:
    using std::vector<DrawCmd>::vector;
    std::uint64_t build = 0;  // 0: built afresh, no command carried over
    std::uint64_t basis = 0;  // the build that the commands' `previous` indices point into
};

// Scene tree first, then the persistent objects, each in child order.
DisplayList BuildDisplayList(const Engine& engine);
// The same into a list kept between frames, so a steady frame allocates nothing new.
void BuildDisplayList(const Engine& engine, DisplayList& out);

// A display list kept between frames and built again only when something it
// shows has changed (the nodes' setters count every change in the engine).
// Each build marks the commands that nothing touched since the build before,
// so a painter redraws only where the others lie.
class RetainedList {
public:
    explicit RetainedList(Engine& engine);
    // Builds the list when anything shown or the view changed since the last
    // build; false (the list as it was) otherwise.
    bool Update();
    const DisplayList& List() const { return list_; }
    long long Builds() const { return builds_; }

private:
    Engine& engine_;
    std::uint32_t id_;
    std::uint32_t builds_ = 0;
    std::uint64_t seen_ = 0;  // the engine's change count at the last build
    Vec2 view_;
    DisplayList list_;
};

// Paints display lists; implemented by the SDL backend.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void Paint(const DisplayList& list) = 0;
    // Saves the last painted frame as PNG; false on failure.
    virtual bool SavePng(const std::string& path) = 0;
    // Width in design units of a line of text, for layouts that fit their text.
    virtual float MeasureText(const std::string& text, float fontSize, bool bold) = 0;
};

}  // namespace platform
