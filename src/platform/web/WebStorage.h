#pragma once

// The preference store's files kept in the browser's persistent storage.
// The game writes its store to files as on the desktop (atomically, in the
// page's memory file system); after every frame in which they changed, the
// files go to localStorage together as one item, so a reload sees either the
// old save or the new one, never a mix. At start the item is laid back out
// as files before the store reads them.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Log;
}

namespace platform::web {

class WebStorage {
public:
    // The files of `dir` named in `files` (e.g. "prefs.json", "prefs.key").
    WebStorage(std::filesystem::path dir, std::vector<std::string> files, Log& log);

    // Writes the stored files into the folder; false when there was no save.
    bool Restore();
    // Sends the files to storage if any changed since the last flush.
    // Returns true when it wrote.
    bool FlushIfChanged();
    long long Flushes() const { return flushes_; }

    static constexpr const char* kItem = "brickfall.save";

private:
    std::string Signature() const;

    std::filesystem::path dir_;
    std::vector<std::string> files_;
    Log& log_;
    std::string flushed_;  // the files' signature at the last flush
    long long flushes_ = 0;
    bool failedOnce_ = false;
};

}  // namespace platform::web
