#pragma once

// Draws the node's rectangle with a picture tinted by a colour; no picture
// draws a plain filled rectangle.

#include <utility>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Picture.h"

namespace platform {

class Image : public ComponentT<Image> {
public:
    Image() { SetRole(DrawRole::Image); }
    explicit Image(Color c, Picture p = {}) : picture_(std::move(p)), color_(c) { SetRole(DrawRole::Image); }

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture picture) {
        if (picture == picture_) return;
        picture_ = std::move(picture);
        NoteDrawChange();
    }
    Color GetColor() const { return color_; }
    void SetColor(Color color) {
        if (color == color_) return;
        color_ = color;
        NoteDrawChange();
    }

    bool raycastTarget = true;  // takes part in the hit test

private:
    Picture picture_;
    Color color_ = Color::White();
};

}  // namespace platform
