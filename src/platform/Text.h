#pragma once

// A text label drawn inside the node's rectangle (UTF-8, Chinese included).

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public ComponentT<Text> {
public:
    Text() { SetRole(DrawRole::Text); }
    Text(std::string t, float size, Color c = Color::White(), TextAlign a = TextAlign::Center)
        : text(std::move(t)), fontSize(size), color(c), align(a) {
        SetRole(DrawRole::Text);
    }

    std::string text;
    float fontSize = 28.0f;  // design units
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// Sets the text of the node's text element when it has one, else does nothing.
class Node;
void SetText(Node* node, const std::string& text);

}  // namespace platform
