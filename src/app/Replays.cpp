#include "app/Replays.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr std::uintmax_t kMaxReplayBytes = 512u * 1024u * 1024u;

std::string StartStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

}  // namespace

std::optional<ReplayTarget> PlanRecording(const std::string& recordFile, const std::filesystem::path& prefsDir) {
    if (!recordFile.empty()) return ReplayTarget{recordFile, false, {}};
    if (prefsDir.empty()) return std::nullopt;
    const std::string pid = std::to_string(::getpid());
    return ReplayTarget{prefsDir / ("replay-running-" + pid + ".jsonl"), true,
                        prefsDir / ("crash-" + StartStamp() + "-" + pid + ".replay.jsonl")};
}

std::optional<platform::replay::Replay> LoadReplay(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read it: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxReplayBytes) {
        error = file.string() + ": too large for a replay";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = file.string() + ": cannot read it";
        return std::nullopt;
    }
    auto read = platform::replay::ReadReplay(text.str());
    if (auto* bad = std::get_if<platform::replay::ReadError>(&read)) {
        error = file.string() + ": " + (bad->line > 0 ? "line " + std::to_string(bad->line) + ": " : "") + bad->message;
        return std::nullopt;
    }
    return std::get<platform::replay::Replay>(std::move(read));
}

}  // namespace app
