#pragma once

// A text label drawn inside the node's rectangle (UTF-8, Chinese included).

#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public ComponentT<Text> {
public:
    Text() { SetRole(DrawRole::Text); }
    Text(std::string t, float size, Color c = Color::White(), TextAlign a = TextAlign::Center)
        : text_(std::move(t)), fontSize_(size), color_(c), align_(a) {
        SetRole(DrawRole::Text);
    }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        NoteDrawChange();
    }
    float GetFontSize() const { return fontSize_; }  // design units
    void SetFontSize(float size) { Set(fontSize_, size); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { Set(color_, color); }
    TextAlign GetAlign() const { return align_; }
    void SetAlign(TextAlign align) { Set(align_, align); }
    bool IsBold() const { return bold_; }
    void SetBold(bool bold) { Set(bold_, bold); }

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        NoteDrawChange();
    }

    std::string text_;
    float fontSize_ = 28.0f;
    Color color_ = Color::White();
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
};

// Sets the text of the node's text element when it has one, else does nothing.
class Node;
void SetText(Node* node, const std::string& text);

}  // namespace platform
