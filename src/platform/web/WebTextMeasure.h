#pragma once

// The browser's text measure: widths from the page's canvas 2D text (the font
// the WebGL painter uploads its texts from), at the design size.

#include <string>

#include "platform/TextMeasure.h"

namespace platform::web {

class WebTextMeasure final : public TextMeasure {
public:
    float Width(const std::string& text, float fontSize, bool bold) const override;
};

}  // namespace platform::web
