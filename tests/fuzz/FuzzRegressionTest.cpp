// Every input a fuzz target once crashed on (tests/data/fuzz-regressions/<target>/)
// and every seed file, run through the same harness as the fuzz target, in
// the ordinary build. A broken property aborts the test binary; a memory
// fault shows in the sanitizer build.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzEntries.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    const char* env = std::getenv("BRICKFALL_SOURCE");
    return env != nullptr ? fs::path(env) : fs::path();
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Regular files under `dir`, at any depth, in a stable order.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The seed folders fuzz/corpora.txt names for `target`.
std::vector<fs::path> SeedFolders(const std::string& target) {
    std::ifstream list(SourceDir() / "fuzz" / "corpora.txt");
    std::vector<fs::path> folders;
    std::string name;
    std::string folder;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        if (words >> name >> folder && name == target) folders.push_back(SourceDir() / folder);
    }
    return folders;
}

void RunFiles(const std::string& target, const std::vector<fs::path>& files) {
    const auto harness = fuzz::MakeHarness(target, testsupport::RepoResources());
    ASSERT_TRUE(harness) << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        harness(ReadWhole(file));
    }
}

// The targets that have crashing inputs kept: a target with none has no such test
// (a skipped test in every run would read as a fault).
std::vector<std::string> TargetsWithKeptInputs() {
    std::vector<std::string> targets;
    for (const std::string& target : fuzz::TargetNames())
        if (!FilesUnder(testsupport::TestData() / "fuzz-regressions" / target).empty()) targets.push_back(target);
    return targets;
}

class FuzzKeptInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzKeptInputs, CrashingInputsStayFixed) {
    RunFiles(GetParam(), FilesUnder(testsupport::TestData() / "fuzz-regressions" / GetParam()));
}

class FuzzRegression : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegression, EverySeedPasses) {
    const auto folders = SeedFolders(GetParam());
    ASSERT_FALSE(folders.empty()) << "fuzz/corpora.txt names no seeds for " << GetParam();
    std::vector<fs::path> files;
    for (const auto& folder : folders) {
        const auto found = FilesUnder(folder);
        EXPECT_FALSE(found.empty()) << "no seed files in " << folder;
        files.insert(files.end(), found.begin(), found.end());
    }
    RunFiles(GetParam(), files);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzKeptInputs, ::testing::ValuesIn(TargetsWithKeptInputs()),
                         [](const auto& testInfo) { return testInfo.param; });
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(fuzz::TargetNames()),
                         [](const auto& testInfo) { return testInfo.param; });

}  // namespace
