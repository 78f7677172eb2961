#pragma once

// The SDL backend's text measure: widths from the font the painter draws with,
// at the design size (one design unit a pixel), so a label sized to its text
// fits what is drawn at any screen scale.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/TextMeasure.h"
#include "platform/sdl/FontLookup.h"

typedef struct _TTF_Font TTF_Font;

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
    TTF_Font* Font(int px, bool bold) const;

    Log& log_;
    FontFile font_;
    bool ready_ = false;
    struct Close {
        void operator()(TTF_Font* f) const;
    };
    mutable std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, Close>> fonts_;
};

}  // namespace platform::sdl
