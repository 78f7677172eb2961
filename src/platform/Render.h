#pragma once

// What a frame draws: the node tree flattened into draw commands in design
// coordinates. The backend paints the list; an unchanged list is not repainted.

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
    bool operator==(const DrawCmd&) const = default;
};

using DisplayList = std::vector<DrawCmd>;

// Scene tree first, then the persistent objects, each in child order.
DisplayList BuildDisplayList(const Engine& engine);
// The same into a list kept between frames, so a steady frame allocates nothing new.
void BuildDisplayList(const Engine& engine, DisplayList& out);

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
