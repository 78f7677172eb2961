// Writes every synthesised clip to a WAV file and prints its length, peak and
// RMS, for listening to and comparing the game's sounds outside the game.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progress/Synth.h"

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::filesystem::path& path, const platform::SoundClip& clip) {
    std::ofstream out(path, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, platform::SoundClip::kRate);
    Put32(out, platform::SoundClip::kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (short s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

void Report(const std::filesystem::path& dir, const platform::Clip& clip) {
    double peak = 0.0, sum = 0.0;
    for (short s : clip->samples) {
        peak = std::max(peak, std::abs(s / 32768.0));
        sum += (s / 32768.0) * (s / 32768.0);
    }
    const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size()));
    const auto path = dir / (clip->name + ".wav");
    const bool ok = WriteWav(path, *clip);
    std::printf("%-12s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  first %6d last %6d%s\n", clip->name.c_str(),
                clip->Length(), 20 * std::log10(peak), 20 * std::log10(rms), clip->samples.front(),
                clip->samples.back(), ok ? "" : "  (write failed)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (int i = 0; i < progress::kEffectCount; ++i) Report(dir, progress::MakeEffectClip(i));
    Report(dir, progress::MakeButtonClip());
    Report(dir, progress::MakeMusicClip());
    return 0;
}
