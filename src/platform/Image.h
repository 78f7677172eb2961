#pragma once

// Draws the node's rectangle with a picture tinted by a colour; no picture
// draws a plain filled rectangle.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Picture.h"

namespace platform {

class Image : public ComponentT<Image> {
public:
    Image() { SetRole(DrawRole::Image); }
    explicit Image(Color c, Picture p = {}) : picture(std::move(p)), color(c) { SetRole(DrawRole::Image); }

    Picture picture;
    Color color = Color::White();
    bool raycastTarget = true;  // takes part in the hit test
};

}  // namespace platform
