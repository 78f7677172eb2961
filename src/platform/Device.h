#pragma once

// Device queries and links opened in another application.

#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Log;

class Device {
public:
    virtual ~Device() = default;
    virtual std::string Platform() const = 0;        // "Android", "Linux", ...
    virtual std::string SystemLanguage() const = 0;  // "Chinese", "English", ... from the locale
    virtual Vec2 ScreenSize() const = 0;             // pixels
    virtual void OpenURL(const std::string& url) = 0;
};

// The desktop device: xdg-open started directly with the link as its only
// argument (never through a shell); headless runs only log the link.
class DesktopDevice final : public Device {
public:
    DesktopDevice(Log& log, bool headless, Vec2 screen) : log_(log), headless_(headless), screen_(screen) {}
    std::string Platform() const override { return "Linux"; }
    std::string SystemLanguage() const override;
    Vec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }
    void OpenURL(const std::string& url) override;
    ~DesktopDevice() override;

private:
    void ReapFinished();

    std::vector<int> children_;  // xdg-open processes not yet reaped
    Log& log_;
    bool headless_;
    Vec2 screen_;
};

// Maps a locale name such as "zh_CN.UTF-8" to the engine's language name.
std::string LanguageFromLocale(const std::string& locale);

}  // namespace platform
