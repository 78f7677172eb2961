#include "platform/sdl/SdlApp.h"

#include <stdexcept>
#include <string>

#include <SDL.h>

namespace platform::sdl {

void UseHeadlessDrivers() {
    // Normal-priority hints give way to SDL_VIDEODRIVER / SDL_AUDIODRIVER set by the caller.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

std::filesystem::path DefaultPrefsDir() {
    char* raw = SDL_GetPrefPath("Quenby", "Brickfall");
    if (raw == nullptr) return {};
    std::filesystem::path dir(raw);
    SDL_free(raw);
    return dir;
}

SdlRuntime::SdlRuntime() {
    // Subsystems (video, audio) are started by the parts that use them.
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL failed to start: ") + SDL_GetError());
}

SdlRuntime::~SdlRuntime() { SDL_Quit(); }

}  // namespace platform::sdl
