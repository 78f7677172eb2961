#pragma once

// The browser as the game's device and clock: the page's language, the
// canvas size, links opened in a new tab; time from the browser's clocks
// (performance.now for real time, Date.now for the wall clock).

#include <string>

#include "platform/Clock.h"
#include "platform/Device.h"

namespace platform {
class Log;
}

namespace platform::web {

class WebDevice final : public Device {
public:
    explicit WebDevice(Log& log) : log_(log) {}
    std::string Platform() const override { return "WebGL"; }
    std::string SystemLanguage() const override;
    Vec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }
    // Only http and https links are opened, in a new tab without a way back to this page.
    void OpenURL(const std::string& url) override;

private:
    Log& log_;
    Vec2 screen_{1080, 1920};
};

class BrowserClock final : public Clock {
public:
    double RealSeconds() const override;
    double WallSeconds() const override;
};

}  // namespace platform::web
