#pragma once

// The SDL backend's text measure: widths from the font the painter draws with,
// at the design size (one design unit a pixel). The painter draws at a whole
// pixel size and fits each text into the box measured here (TextFit.h), so a
// label sized to its text holds what is drawn at any screen scale. Its face is
// the one the window's painter draws with (Face()).

#include <future>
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
    // The font a lookup still running finds, waited for at the first measure.
    FontTextMeasure(Log& log, std::future<FontFile> lookup);
    ~FontTextMeasure() override;
    FontTextMeasure(const FontTextMeasure&) = delete;
    FontTextMeasure& operator=(const FontTextMeasure&) = delete;

    float Width(const std::string& text, float fontSize, bool bold) const override;
    bool HasFont() const;
    // The face measured with, to be drawn with too (it lives as long as this);
    // null when the font library failed.
    FontFace* Face() const { return face_.get(); }

private:
    void Start();

    Log& log_;
    bool ready_ = false;
    mutable bool toldNoFont_ = false;
    std::unique_ptr<FontFace> face_;  // one face, switched between sizes as asked
};

}  // namespace platform::sdl
