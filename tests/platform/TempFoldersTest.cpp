// The test processes' temporary folders: a process that ended without its
// destructors (a death test's child) leaves folders that the sweep removes.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(long pid) {
    return fs::temp_directory_path() / ("brickfall-test-" + std::to_string(pid) + "-0");
}

TEST(TempFolders, TheSweepRemovesOnlyFoldersOfEndedProcesses) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const fs::path ended = FolderOf(child);
    fs::create_directories(ended / "prefs");
    const testsupport::TempDir mine;  // this process is alive

    testsupport::RemoveLeftoverTempDirs();
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_TRUE(fs::exists(mine.Path()));
}

}  // namespace
