#include "platform/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/replay/CrashKeeper.h"

namespace platform {

void CheckRequiredField(const Component& component, bool present, const char* message) {
    if (present) return;
#ifdef NDEBUG
    // Awake runs only inside a tree the engine runs, so the engine is there.
    component.GetEngine().log().Write(std::string("missing wiring: ") + message);
#else
    (void)component;
    std::fprintf(stderr, "missing wiring: %s\n", message);
    std::fflush(stderr);
    // A replay being recorded keeps this as the reason the run died.
    replay::NoteFatal((std::string("missing wiring: ") + message).c_str());
    std::abort();
#endif
}

}  // namespace platform
