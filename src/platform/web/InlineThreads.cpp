// The browser build has no threads (a threaded build needs a cross-origin
// isolated page, which a phone on the local network does not get). The game
// starts its sound synthesis on threads of its own once the first frame is
// shown; here a new thread runs its work at once, on the calling thread, and
// the join hands back the result. The page tells the engine so, and the music
// is made a block per frame instead; the small sound bank runs here whole.

#include <pthread.h>

#include <cstdint>
#include <map>

namespace {

std::map<std::uintptr_t, void*>& Finished() {
    static std::map<std::uintptr_t, void*> results;  // by thread id, until joined
    return results;
}

std::uintptr_t NextId() {
    static std::uintptr_t next = 0x1000;
    return next += 16;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg) {
    const std::uintptr_t id = NextId();
    *thread = reinterpret_cast<pthread_t>(id);
    Finished()[id] = start(arg);
    return 0;
}

extern "C" int pthread_join(pthread_t thread, void** result) {
    auto& done = Finished();
    const auto it = done.find(reinterpret_cast<std::uintptr_t>(thread));
    if (it == done.end()) return 3;  // ESRCH
    if (result != nullptr) *result = it->second;
    done.erase(it);
    return 0;
}

extern "C" int pthread_detach(pthread_t thread) {
    Finished().erase(reinterpret_cast<std::uintptr_t>(thread));
    return 0;
}
