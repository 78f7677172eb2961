#include "platform/replay/CrashKeeper.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace platform::replay {

namespace {

// The one place with process-wide state: a signal handler can reach nothing else.
constexpr std::size_t kPathMax = 4096;
constexpr std::array<int, 5> kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<int, 3> kTerminations = {SIGINT, SIGTERM, SIGHUP};

struct Kept {
    std::atomic<int> fd{-1};
    std::atomic<long long> frame{0};
    std::atomic<bool> lineWritten{false};
    std::atomic<bool> handled{false};
    char running[kPathMax] = {};
    char kept[kPathMax] = {};
    struct sigaction old[NSIG] = {};
    bool installed[NSIG] = {};
};
Kept gKept;

// Async-signal-safe pieces of the crash line.
void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void PutNumber(int fd, long long v) {
    char buf[24];
    char* p = buf + sizeof buf;
    *--p = '\0';
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) *--p = '-';
    Put(fd, p);
}

// JSON string contents: quotes, backslashes and control characters escaped.
void PutEscaped(int fd, const char* text) {
    char one[2] = {0, 0};
    for (const char* c = text; *c != '\0'; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            Put(fd, *c == '"' ? "\\\"" : "\\\\");
        } else if (u < 0x20) {
            Put(fd, " ");
        } else {
            one[0] = *c;
            Put(fd, one);
        }
    }
}

void WriteCrashLine(const char* reason, int signal) {
    const int fd = gKept.fd.load();
    if (fd < 0 || gKept.lineWritten.exchange(true)) return;
    Put(fd, "{\"t\":\"crash\",\"frame\":");
    PutNumber(fd, gKept.frame.load());
    Put(fd, ",\"reason\":\"");
    if (reason != nullptr) {
        PutEscaped(fd, reason);
    } else {
        Put(fd, "signal ");
        PutNumber(fd, signal);
    }
    Put(fd, "\"}\n");
    ::fsync(fd);
}

void OnFatalSignal(int signal) {
    if (!gKept.handled.exchange(true)) {
        WriteCrashLine(nullptr, signal);
        const char* where = gKept.running;
        if (gKept.kept[0] != '\0' && ::rename(gKept.running, gKept.kept) == 0) where = gKept.kept;
        if (gKept.fd.load() >= 0) {
            Put(STDERR_FILENO, "brickfall: the replay of this run is kept in ");
            Put(STDERR_FILENO, where);
            Put(STDERR_FILENO, "\n");
        }
    }
    // Then die the way we would have: the previous handler (a sanitizer's report) or the default.
    if (signal > 0 && signal < NSIG && gKept.installed[signal]) ::sigaction(signal, &gKept.old[signal], nullptr);
    ::raise(signal);
}

void Install(int signal) {
    struct sigaction sa {};
    sa.sa_handler = &OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    if (::sigaction(signal, &sa, &gKept.old[signal]) == 0) gKept.installed[signal] = true;
}

void CopyPath(char* to, const char* from) {
    to[0] = '\0';
    if (from != nullptr) std::snprintf(to, kPathMax, "%s", from);
}

}  // namespace

void KeepOnCrash(int fd, const char* runningPath, const char* keptPath, bool terminationSignals) {
    StopKeeping();
    CopyPath(gKept.running, runningPath);
    CopyPath(gKept.kept, keptPath);
    gKept.lineWritten = false;
    gKept.handled = false;
    gKept.frame = 0;
    gKept.fd = fd;
    for (const int s : kFaults) Install(s);
    if (terminationSignals)
        for (const int s : kTerminations) Install(s);
}

void StopKeeping() {
    gKept.fd = -1;
    for (int s = 1; s < NSIG; ++s) {
        if (!gKept.installed[s]) continue;
        ::sigaction(s, &gKept.old[s], nullptr);
        gKept.installed[s] = false;
    }
}

void NoteFrame(long long frame) { gKept.frame.store(frame, std::memory_order_relaxed); }

void NoteFatal(const char* reason) { WriteCrashLine(reason, 0); }

}  // namespace platform::replay
