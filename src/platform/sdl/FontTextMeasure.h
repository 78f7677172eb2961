#pragma once

// The SDL backend's text measure: widths from the font the painter draws with,
// at the design size (one design unit a pixel). The painter draws at a whole
// pixel size and fits each text into the box measured here (TextFit.h), so a
// label sized to its text holds what is drawn at any screen scale.

#include <memory>
#include <optional>
#include <string>

#include "platform/TextMeasure.h"
#include "platform/sdl/FontFace.h"
#include "platform/sdl/FontLookup.h"

namespace platform {
class Log;
}  // namespace platform

namespace platform::sdl {

class FontTextMeasure final : public TextMeasure {
public:
    // `font` when given (tests), else the Chinese font fontconfig finds. With
    // no font at all it answers the estimate (logged once).
    explicit FontTextMeasure(Log& log, std::optional<FontFile> font = std::nullopt);
    ~FontTextMeasure() override;
    FontTextMeasure(const FontTextMeasure&) = delete;
    FontTextMeasure& operator=(const FontTextMeasure&) = delete;

    float Width(const std::string& text, float fontSize, bool bold) const override;
    bool HasFont() const { return ready_ && !font_.path.empty(); }

private:
    Log& log_;
    FontFile font_;
    bool ready_ = false;
    std::unique_ptr<FontFace> face_;  // one face, switched between sizes as asked
};

}  // namespace platform::sdl
