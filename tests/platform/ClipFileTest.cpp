/*
 * Checks that a sound clip written as WAV comes back unchanged, and that damaged or foreign WAV
 * bytes are refused with a reason. Both tests encode one small clip in memory, alter the bytes at
 * fixed header offsets, then give them to the in-memory decoder and, through a temporary file, to
 * the file reader. The two readers must agree: a good read holds a clip, a refused one a null clip
 * and a problem text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClipFile.h"
#include "support/TestEngine.h"

namespace {

using platform::SoundClip;

// A few samples that would show any shift, swap or sign slip.
const SoundClip& SmallClip() {
    static const platform::Clip clip = [] {
        auto c = std::make_shared<SoundClip>();
        c->name = "Small";
        // With its two bytes swapped, 258 (0x0102) would read as 513 and -2 (0xFFFE) as -257; the
        // values at both ends of the range catch clamping or a lost sign.
        c->samples = {0, 1, -1, 32767, -32767, -32768, 258, -2, 12345, 0};
        return c;
    }();
    return *clip;
}

// Overwrites two bytes in place, low byte first as WAV stores them, so 0x0102 becomes 02 01. The
// string is not grown: at + 1 must already lie inside it.
void Set16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xffu);
    b[at + 1] = static_cast<char>(v >> 8);
}
void Set32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xffu);
}

// The unnamed stream closes at the end of the statement, so the bytes are written out before a
// reader opens the file. Opening also truncates, so nothing of an earlier, longer case remains.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Another writer's layout: a LIST chunk of odd length (so a pad byte) between
// the format and the samples.
std::string WithListChunk(const SoundClip& clip) {
    const std::string plain = platform::EncodeWav(clip);
    std::string list = "LIST";
    // The size counts the 5 data bytes but not the pad. The explicit length is needed because the
    // literal holds zero bytes.
    list.append("\x05\0\0\0", 4);
    list.append("INFOx", 5);
    list.push_back('\0');  // the pad
    // Byte 36 is where the format chunk ends (12 + 8 + 16) and the sample chunk begins.
    std::string out = plain.substr(0, 36) + list + plain.substr(36);
    // The RIFF size leaves out the first 8 bytes: 64 plus the 14 of the list make 78, so 70 is
    // stored.
    Set32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

TEST(ClipFile, AClipComesBackSampleForSample) {
    const SoundClip& clip = SmallClip();
    testsupport::TempDir dir;
    const auto path = dir.Path() / "Small.wav";
    ASSERT_TRUE(platform::WriteClipFile(path, clip));
    EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * clip.samples.size());
    for (const std::string& bytes : {platform::EncodeWav(clip), WithListChunk(clip)}) {
        WriteBytes(path, bytes);
        for (const platform::ClipRead& got : {platform::DecodeWav(bytes, "Small"), platform::ReadClipFile(path, "Small")}) {
            ASSERT_NE(got.clip, nullptr) << got.problem;
            EXPECT_EQ(got.clip->name, "Small");
            EXPECT_EQ(got.clip->samples, clip.samples);
            EXPECT_TRUE(got.clip->Complete());
        }
    }
}

// Anything but a whole file in the clips' own format is refused with its reason,
// the same from memory and from a file, and nothing is played from it.
TEST(ClipFile, AnythingButAWholeFileInTheClipsFormatIsRefused) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* problem;
    };
    // The offsets count into a 64-byte encoding of ten samples: 16 is the format chunk's size, 20
    // the format code, 22 the channels, 24 the rate, 28 the bytes per second, 32 the bytes per
    // frame, 34 the bits and 40 the size of the sample data. The rate and stereo cases change the
    // dependent fields too, so the header stays consistent and only the format itself can be the
    // reason for refusal.
    const std::vector<Case> cases = {
        {"empty", [](std::string& b) { b.clear(); }, "truncated"},
        {"cut inside the header", [](std::string& b) { b.resize(30); }, "truncated"},
        {"cut inside the samples", [](std::string& b) { b.resize(b.size() - 3); }, "truncated"},
        {"bytes after its end", [](std::string& b) { b += "junk"; }, "longer than its header says"},
        {"not RIFF", [](std::string& b) { b[3] = 'X'; }, "not a WAV file"},
        {"not WAVE", [](std::string& b) { b[8] = 'A'; }, "not a WAV file"},
        {"another rate", [](std::string& b) { Set32(b, 24, 22050); Set32(b, 28, 44100); }, "not 16-bit mono PCM at 44100 Hz"},
        {"stereo", [](std::string& b) { Set16(b, 22, 2); Set16(b, 32, 4); Set32(b, 28, 176400); }, "not 16-bit mono PCM"},
        {"8-bit", [](std::string& b) { Set16(b, 34, 8); }, "not 16-bit mono PCM"},
        {"floating point", [](std::string& b) { Set16(b, 20, 3); }, "not 16-bit mono PCM"},
        {"a short format chunk", [](std::string& b) { Set32(b, 16, 12); }, "a damaged format chunk"},
        {"samples named before their format", [](std::string& b) { b.replace(12, 4, "data"); }, "samples before their format"},
        {"half a sample", [](std::string& b) { Set32(b, 40, 19); }, "no whole samples"},
        {"no samples", [](std::string& b) { b.resize(36); Set32(b, 4, 28); }, "no samples"},
        {"a sample chunk longer than the file", [](std::string& b) { Set32(b, 40, 400); }, "truncated"},
    };
    testsupport::TempDir dir;
    const auto path = dir.Path() / "Small.wav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoded anew for each case, so damage does not pile up.
        std::string bytes = platform::EncodeWav(SmallClip());
        c.damage(bytes);
        WriteBytes(path, bytes);
        for (const platform::ClipRead& got : {platform::DecodeWav(bytes, "Small"), platform::ReadClipFile(path, "Small")}) {
            EXPECT_EQ(got.clip, nullptr);
            EXPECT_NE(got.problem.find(c.problem), std::string::npos) << got.problem;
        }
    }
    const platform::ClipRead missing = platform::ReadClipFile(dir.Path() / "None.wav", "None");
    EXPECT_EQ(missing.clip, nullptr);
    EXPECT_EQ(missing.problem, "missing");
    EXPECT_EQ(platform::ReadClipFile(dir.Path(), "Folder").problem, "missing") << "a folder is no file";
    // A file far larger than any clip is refused before its size is allocated (sparse: nothing is written).
    std::filesystem::resize_file(path, std::uintmax_t{65} << 20);
    EXPECT_EQ(platform::ReadClipFile(path, "Huge").problem, "too large for a clip");
}

}  // namespace
