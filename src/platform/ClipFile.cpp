#include "platform/ClipFile.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Samples are copied to and from the file as they lie in memory.
static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kBits = 16;
constexpr std::size_t kHeader = 44;
constexpr auto kRate = static_cast<std::uint32_t>(SoundClip::kRate);
// Some twelve minutes of sound, far past any clip of the game: a file larger than
// this is not one, and is refused before anything is allocated for it.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xffu));
    out.push_back(static_cast<char>(v >> 8));
}

std::uint32_t Get32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}
std::uint16_t Get16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Where the samples lie in a whole file, or why it is not one of ours.
struct Layout {
    std::size_t offset = 0;
    std::size_t count = 0;
    std::string problem;
};

Layout Problem(std::string why) {
    Layout l;
    l.problem = std::move(why);
    return l;
}

Layout Parse(std::string_view b) {
    if (b.size() < 12) return Problem("truncated");
    if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return Problem("not a WAV file");
    const std::size_t riffEnd = std::size_t{Get32(b, 4)} + 8;
    // A file cut short, or one with something after its end, was not written whole.
    if (riffEnd > b.size()) return Problem("truncated");
    if (riffEnd < b.size()) return Problem("longer than its header says");
    bool format = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t length = Get32(b, at + 4);
        const std::size_t body = at + 8;
        if (length > b.size() - body) return Problem("truncated");
        if (id == "fmt ") {
            if (length < 16) return Problem("a damaged format chunk");
            if (Get16(b, body) != kPcm || Get16(b, body + 2) != 1 || Get32(b, body + 4) != kRate ||
                Get32(b, body + 8) != kRate * 2u || Get16(b, body + 12) != 2 || Get16(b, body + 14) != kBits)
                return Problem("not 16-bit mono PCM at " + std::to_string(SoundClip::kRate) + " Hz");
            format = true;
        } else if (id == "data") {
            if (!format) return Problem("samples before their format");
            if (length == 0 || length % 2 != 0) return Problem("no whole samples");
            Layout l;
            l.offset = body;
            l.count = length / 2;
            return l;
        }
        at = body + length + (length & 1);  // chunks keep to even offsets
    }
    return Problem("no samples");
}

}  // namespace

std::string EncodeWav(const SoundClip& clip) {
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(short));
    std::string out;
    out.reserve(kHeader + bytes);
    out += "RIFF";
    Put32(out, 36 + bytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kPcm);
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2u);
    Put16(out, 2);  // bytes per frame
    Put16(out, kBits);
    out += "data";
    Put32(out, bytes);
    out.append(reinterpret_cast<const char*>(clip.samples.data()), bytes);
    return out;
}

bool WriteClipFile(const std::filesystem::path& path, const SoundClip& clip) {
    const std::string bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

ClipRead DecodeWav(std::string_view bytes, std::string name) {
    const Layout l = Parse(bytes);
    if (!l.problem.empty()) return {nullptr, l.problem};
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->samples.resize(l.count);
    std::memcpy(clip->samples.data(), bytes.data() + l.offset, l.count * sizeof(short));
    return {std::move(clip), ""};
}

ClipRead ReadClipFile(const std::filesystem::path& path, std::string name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return {nullptr, "missing"};
    if (size > kMaxFileBytes) return {nullptr, "too large for a clip"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "unreadable"};
    // The whole file goes into what becomes the clip's samples, and the samples
    // are then moved down over the header: one buffer, no second copy.
    std::vector<short> buffer(static_cast<std::size_t>((size + 1) / 2));
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return {nullptr, "truncated"};
    const Layout l = Parse(std::string_view(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(size)));
    if (!l.problem.empty()) return {nullptr, l.problem};
    const auto first = static_cast<std::ptrdiff_t>(l.offset / 2);  // chunks start at even offsets
    buffer.erase(buffer.begin(), buffer.begin() + first);
    buffer.resize(l.count);
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->samples = std::move(buffer);
    return {std::move(clip), ""};
}

}  // namespace platform
