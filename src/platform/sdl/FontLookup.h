#pragma once

// Finds a font file that can draw the game's Chinese texts.

#include <string>

namespace platform::sdl {

struct FontFile {
    std::string path;  // empty when nothing usable was found
    int index = 0;     // face inside a collection (.ttc)
};

// Asks fontconfig for a face covering lang "zh-cn" that really has Chinese
// glyphs; falls back to the WenQuanYi Micro Hei file Debian installs.
FontFile FindChineseFont();

}  // namespace platform::sdl
