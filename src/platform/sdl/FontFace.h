#pragma once

// The game's font as one SDL_ttf face for every size and weight. SDL_ttf reads
// a face through a stream, so FreeType copies the tables each face uses: one
// face per size kept a copy for each of the ten sizes the screens use. One face
// switched to the size asked for keeps one copy; the pixels are those of a face
// opened at that size. Switching empties SDL_ttf's glyph cache, so callers keep
// what they render (text textures) rather than render again. The window's
// painter and the layouts' text measure share one face.

#include <future>
#include <memory>

#include "platform/TextFit.h"
#include "platform/sdl/FontLookup.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {
class Log;
}  // namespace platform

namespace platform::sdl {

class MappedFile;

class FontFace {
public:
    static constexpr int kLargestPixels = kLargestTextPixels;

    // SDL_ttf must be initialised while the object lives. An empty path: no
    // font, At() answers null. `log` (not owned) hears a font that fails to open, once.
    explicit FontFace(FontFile file, Log* log = nullptr);
    // The file a lookup still running finds (fontconfig loading its configuration
    // while the program starts), waited for when the face is first needed.
    explicit FontFace(std::future<FontFile> lookup, Log* log = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face set to `px` pixels (clamped to 1..kLargestPixels) and the
    // weight; valid until the next call asks for another size or weight. Null
    // without a font or when it cannot be opened.
    TTF_Font* At(int px, bool bold);
    const FontFile& File() const;
    // Times the face was opened: once, however many sizes were asked for (for tests).
    int Opens() const { return opens_; }

private:
    struct Close {
        void operator()(TTF_Font* f) const;
    };

    mutable std::future<FontFile> lookup_;  // valid until File() has waited for it
    mutable FontFile file_;
    Log* log_;
    std::unique_ptr<MappedFile> data_;  // read in place by the face
    std::unique_ptr<TTF_Font, Close> face_;
    int px_ = 0;
    bool bold_ = false;
    bool failed_ = false;
    int opens_ = 0;
};

}  // namespace platform::sdl
