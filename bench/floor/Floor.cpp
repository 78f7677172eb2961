// brickfall-floor: the least a program drawing every frame pays. It opens a
// window of the game's size with the game's renderer and only clears and
// presents it, 60 times a second, so tools/bench can set the game beside it.
// --texture also draws one blended picture over the window each frame, to tell
// what the renderer's first textured draw costs at start.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include <SDL.h>

namespace {

constexpr int kWidth = 405;  // the game's window (platform/sdl/SdlWindowLoop.h)
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60;
constexpr double kMaxLag = 0.1;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The milliseconds of each step up to the first frame, named as the game names
// its own, so tools/bench can set the two side by side.
class StartMarks {
public:
    explicit StartMarks(double launchedAt) : last_(launchedAt) {}
    void Mark(const char* what) {
        const double now = Now();
        text_ += (text_.empty() ? "" : ", ") + std::string(what) + " " +
                 std::to_string(static_cast<int>((now - last_) * 1000.0 + 0.5)) + " ms";
        last_ = now;
    }
    const std::string& Text() const { return text_; }

private:
    double last_;
    std::string text_;
};

bool ParseSeconds(const char* text, double& out) {
    const std::string s(text);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size() && out >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double launchedAt = Now();
    double runSeconds = 0.0;  // 0 runs until closed
    bool texture = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc && ParseSeconds(argv[i + 1], runSeconds)) {
            ++i;
        } else if (a == "--texture") {
            texture = true;
        } else {
            std::fprintf(stderr, "usage: brickfall-floor [--seconds S] [--texture]\n");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    StartMarks marks(launchedAt);
    marks.Mark("before the window");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "brickfall-floor: SDL video failed to start: %s\n", SDL_GetError());
        return 1;
    }
    // The same window and renderer flags as the game, so the same driver is picked.
    SDL_Window* window = SDL_CreateWindow("Brickfall floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    marks.Mark("video and window");
    if (window == nullptr) {
        std::fprintf(stderr, "brickfall-floor: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "brickfall-floor: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    marks.Mark("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "sdl: window %dx%d on %s, renderer %s\n", kWidth, kHeight, SDL_GetCurrentVideoDriver(),
                 info.name != nullptr ? info.name : "?");

    SDL_Texture* picture = nullptr;
    if (texture) {
        // Half-transparent stripes, blended as the game blends its pictures.
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (picture == nullptr) {
            std::fprintf(stderr, "brickfall-floor: cannot make a texture: %s\n", SDL_GetError());
        } else {
            Uint32 pixels[64 * 64];
            for (int p = 0; p < 64 * 64; ++p) pixels[p] = (p / 64) % 8 < 4 ? 0x80c0d0e0u : 0x40203040u;
            SDL_UpdateTexture(picture, nullptr, pixels, 64 * static_cast<int>(sizeof(Uint32)));
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        }
    }

    const double start = Now();
    double nextFrame = start;
    bool first = true, quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        if (quit) break;
        SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
        SDL_RenderClear(renderer);
        if (picture != nullptr) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (first) {
            marks.Mark("paint and present");
            std::fprintf(stderr, "first frame shown %d ms after launch\n",
                         static_cast<int>((Now() - launchedAt) * 1000.0 + 0.5));
            std::fprintf(stderr, "first frame: %s\n", marks.Text().c_str());
            first = false;
        }
        const double now = Now();
        if (runSeconds > 0.0 && now - start >= runSeconds) break;
        // The game's pacing: sleep to the next frame, never race to catch up.
        nextFrame += kFrame;
        if (nextFrame < now - kMaxLag) nextFrame = now;
        const double wait = nextFrame - now;
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    if (picture != nullptr) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
