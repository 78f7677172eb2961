#include "platform/sdl/FontFace.h"

#include <algorithm>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Log.h"
#include "platform/sdl/MappedFile.h"

namespace platform::sdl {

void FontFace::Close::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

FontFace::FontFace(FontFile file, Log* log) : file_(std::move(file)), log_(log) {}

FontFace::FontFace(std::future<FontFile> lookup, Log* log) : lookup_(std::move(lookup)), log_(log) {}

const FontFile& FontFace::File() const {
    if (lookup_.valid()) file_ = lookup_.get();
    return file_;
}

FontFace::~FontFace() {
    face_.reset();  // before the mapping it reads
    data_.reset();
}

TTF_Font* FontFace::At(int px, bool bold) {
    if (failed_ || File().path.empty()) return nullptr;
    px = std::clamp(px, 1, kLargestPixels);
    if (!face_) {
        // Over one mapping of the file: drawing a glyph makes no system call.
        data_ = MappedFile::Open(file_.path);
        SDL_RWops* source = data_ ? SDL_RWFromConstMem(data_->Data(), static_cast<int>(data_->Size()))
                                  : SDL_RWFromFile(file_.path.c_str(), "rb");
        face_.reset(source != nullptr ? TTF_OpenFontIndexRW(source, 1, px, file_.index) : nullptr);
        if (!face_) {
            failed_ = true;
            if (log_ != nullptr) log_->Write("sdl: cannot open font " + file_.path + ": " + TTF_GetError());
            return nullptr;
        }
        ++opens_;
        TTF_SetFontHinting(face_.get(), TTF_HINTING_LIGHT);
        px_ = px;
        bold_ = false;
    }
    if (px != px_) {
        px_ = TTF_SetFontSize(face_.get(), px) == 0 ? px : 0;
        if (px_ == 0) return nullptr;
    }
    if (bold != bold_) {
        TTF_SetFontStyle(face_.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        bold_ = bold;
    }
    return face_.get();
}

}  // namespace platform::sdl
