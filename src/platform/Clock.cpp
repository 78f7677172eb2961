/*
 * Reads the system clocks as fractional seconds and looks up the local time offset.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {

double SystemClock::RealSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::WallSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double LocalOffsetSeconds(double utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, daylight saving included: two hours ahead gives 7200.
    return static_cast<double>(local.tm_gmtoff);
}

}  // namespace platform
