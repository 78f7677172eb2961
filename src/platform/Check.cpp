#include "platform/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"

namespace platform {

// Fatal in every build: the code after a check uses the field without asking
// again, so a release build playing on would only crash later, or play a
// screen with parts of it missing.
void CheckRequiredField(const Component& /*component*/, bool present, const char* message) {
    if (present) return;
    std::fprintf(stderr, "missing wiring: %s\n", message);
    std::fflush(stderr);
    // A replay being recorded keeps this as the reason the run died.
    if (Engine::instance != nullptr) Engine::instance->NoteFatal(std::string("missing wiring: ") + message);
    std::abort();
}

}  // namespace platform
