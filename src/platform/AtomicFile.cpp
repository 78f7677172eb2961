/*
 * Replaces a file's contents through a sibling temporary file, and renames files aside under
 * numbered names. The helpers signal failure with a bool and leave the cause in errno, which
 * WriteFileAtomically turns into the text of its result. A failure up to and including the rename
 * leaves the target as it was, while a failed folder sync is reported with the new contents
 * already in place.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take only part of the data: if it accepts 4 of 10 bytes, the view shrinks to
        // the last 6 and the loop goes round again. An interrupted call wrote nothing, so it is
        // simply repeated.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable: without this a power loss may bring back
// the old directory entry even though rename() returned.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    // Appends to the file name instead of adding a path element, so prefs.json becomes
    // prefs.json.tmp in the same folder, and the rename stays within one directory.
    temp += ".tmp";
    return temp;
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view data, unsigned mode,
                                      const BeforeCommit& beforeCommit) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path, yet the folder must be named to be created and later
    // opened for syncing.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {false, "cannot create folder " + folder.string() + ": " + ec.message()};

    const std::filesystem::path temp = TempPathFor(file);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return {false, Describe("cannot create", temp, errno)};
    // The umask may have narrowed the mode, and an old temporary file keeps its own.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    const int err = errno;
    // close stands on the left so that it runs even when ok is already false; the other way round,
    // short-circuiting would leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return {false, Describe("cannot write", temp, err)};
    }

    if (beforeCommit && !beforeCommit(temp)) return {false, "stopped before replacing " + file.string()};

    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(temp.c_str());
        return {false, Describe("cannot replace", file, renameErr)};
    }
    // Some file systems cannot sync a folder at all; the rename has happened anyway.
    if (!SyncFolder(folder) && errno != EINVAL && errno != ENOTSUP) {
        return {false, Describe("cannot sync folder", folder, errno)};
    }
    return {true, {}};
}

std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& tag) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += "." + tag + "-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name and
        // is not overwritten by the rename.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) return {};
        return aside;
    }
    return {};
}

}  // namespace platform
