/*
 * Answers the engine's device and clock questions through page functions and Emscripten's timer.
 */
#include "platform/web/WebDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/Log.h"

// In page/library_brickfall.js.
extern "C" {
void brickfall_js_language(char* out, int size);
void brickfall_js_open_link(const char* url);
double brickfall_js_wall_ms();
}

namespace platform::web {

std::string WebDevice::SystemLanguage() const {
    // Starts zeroed, so the text is empty if the page writes nothing.
    char buf[64] = {};
    brickfall_js_language(buf, sizeof buf);
    std::string lang = buf;
    std::replace(lang.begin(), lang.end(), '-', '_');  // "zh-CN" reads like the locale "zh_CN"
    return LanguageFromLocale(lang);
}

void WebDevice::OpenURL(const std::string& url) {
    // rfind from position 0 can match only at the start, so this is a prefix test; it is
    // case-sensitive.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log_.Write("web: not opening a link that is not http(s): " + url);
        return;
    }
    log_.Write("open link " + url);
    brickfall_js_open_link(url.c_str());
}

// Both clocks come in milliseconds: 1500 becomes 1.5 s.
double BrowserClock::RealSeconds() const { return emscripten_get_now() / 1000.0; }
double BrowserClock::WallSeconds() const { return brickfall_js_wall_ms() / 1000.0; }

}  // namespace platform::web
