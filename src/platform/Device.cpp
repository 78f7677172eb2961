/*
 * Picks the system language from the locale environment and opens links by spawning a helper
 * process, whose pid is kept until a later call collects it.
 */
#include "platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/Log.h"

extern char** environ;

namespace platform {

std::string LanguageFromLocale(const std::string& locale) {
    const std::string code = locale.substr(0, 2);
    if (code == "zh") return "Chinese";
    // "C" and "POSIX" are compared whole, since their first two characters, "C" and "PO", match no
    // language code.
    if (code == "en" || code.empty() || locale == "C" || locale == "POSIX") return "English";
    if (code == "ja") return "Japanese";
    if (code == "ko") return "Korean";
    if (code == "fr") return "French";
    if (code == "de") return "German";
    if (code == "es") return "Spanish";
    if (code == "ru") return "Russian";
    return "Unknown";
}

std::string DesktopDevice::SystemLanguage() const {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') return LanguageFromLocale(v);
    }
    return "English";
}

void DesktopDevice::OpenURL(const std::string& url) {
    if (headless_) {
        log_.Write("open link " + url);
        return;
    }
    // Started directly, the link as its only argument: no shell sees it.
    char prog[] = "xdg-open";
    // A mutable copy, because argv takes char* and url is const.
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
        log_.Write("could not open link " + url);
        return;
    }
    children_.push_back(pid);
    ReapFinished();
}

// xdg-open hands the link on and exits; collect it later so the frame never waits.
void DesktopDevice::ReapFinished() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // Zero means still running, so the pid stays listed; a collected child or an error (-1)
        // drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// Collects only children that have already exited, so shutdown does not block on one still
// running.
DesktopDevice::~DesktopDevice() { ReapFinished(); }

}  // namespace platform
