#pragma once

// How wide a text is drawn, for layouts that size labels to their text and
// break lines at a width. A backend with fonts installs its own measure on the
// engine (the SDL window and headless runs, the browser's canvas); without one
// (tests, a run with no backend) the estimate stands in: the same figure on
// every machine, so those layouts do not depend on the font found. Widths are
// at the design size; a painter drawing at a whole pixel size fits each text
// into the box measured here (TextFit.h).

#include <string>

namespace platform {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in design units of the widest line of `text` ('\n' breaks lines)
    // drawn at `fontSize` design units.
    virtual float Width(const std::string& text, float fontSize, bool bold) const = 0;
};

// CJK signs one em, everything else 0.55 em.
float EstimatedTextWidth(const std::string& text, float fontSize);

class EstimatedTextMeasure final : public TextMeasure {
public:
    float Width(const std::string& text, float fontSize, bool /*bold*/) const override {
        return EstimatedTextWidth(text, fontSize);
    }
};

}  // namespace platform
