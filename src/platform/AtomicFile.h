#pragma once

// Replacing a file so that a crash or power loss at any moment leaves either
// the old contents or the new ones, never a torn mix: write a temporary file
// beside it, sync it, rename it over the old one, sync the folder.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Called after the temporary file is written and synced, before the rename;
// returning false abandons the write right there (the temporary file stays,
// as after a crash). Tests use it to stop at the worst moment.
using BeforeCommit = std::function<bool(const std::filesystem::path& temp)>;

struct AtomicWriteResult {
    bool ok = false;
    std::string error;  // what failed, for the log line; empty when ok
};

// Creates the parent folder when missing. `mode` applies to the new file.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view data, unsigned mode,
                                      const BeforeCommit& beforeCommit = {});

// The temporary file WriteFileAtomically uses for `file`.
std::filesystem::path TempPathFor(const std::filesystem::path& file);

// Renames `file` to "<file>.<tag>-<n>" with the first unused n (from 1) and
// returns the new path, or an empty path when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& tag);

}  // namespace platform
