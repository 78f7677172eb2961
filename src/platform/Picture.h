#pragma once

// A picture generated in code: straight RGBA pixels, shared and immutable.
// The renderer uploads each picture once and caches it by address.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major from the top row, 0xAARRGGBB
    // Nine-slice border in pixels: corners keep their size when the picture is stretched.
    int slice = 0;
};

using Picture = std::shared_ptr<const PixelImage>;

// A picture drawn in code the first time it is asked for, so art that may never
// be shown (a notice panel, a test ad) costs nothing at start. Copies share the
// one picture: whichever asks first draws it for all.
class LazyPicture {
public:
    LazyPicture() = default;
    // One already made.
    LazyPicture(Picture ready) : state_(std::make_shared<State>(State{{}, std::move(ready)})) {}  // NOLINT(google-explicit-constructor)
    explicit LazyPicture(std::function<Picture()> make)
        : state_(std::make_shared<State>(State{std::move(make), nullptr})) {}

    const Picture& Get() const {
        static const Picture none;
        if (!state_) return none;
        if (!state_->made && state_->make) {
            state_->made = state_->make();
            state_->make = nullptr;  // what it captured goes too
        }
        return state_->made;
    }
    // Whether the picture exists yet (asking for it does not make it).
    bool Made() const { return state_ && state_->made != nullptr; }
    // Whether there is a picture to ask for.
    bool Empty() const { return !state_ || (!state_->made && !state_->make); }

private:
    struct State {
        std::function<Picture()> make;
        Picture made;
    };
    std::shared_ptr<State> state_;
};

// Pictures made in code, kept by their parameters for the engine's life so the
// same request gives the same picture (and the renderer uploads it once).
class PictureCache {
public:
    Picture Get(const std::string& key, const std::function<Picture()>& make) {
        auto it = pictures_.find(key);
        if (it == pictures_.end()) it = pictures_.emplace(key, make()).first;
        return it->second;
    }
    std::size_t Size() const { return pictures_.size(); }

private:
    std::map<std::string, Picture> pictures_;
};

}  // namespace platform
