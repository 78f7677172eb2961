// Writes every synthesised clip to DIR/<name>.wav (16-bit mono PCM, the
// clips' own format) and prints its length, peak and RMS. The build runs it to
// make the sounds the game reads at launch; it is also for listening to and
// comparing the game's sounds outside the game.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ClipFile.h"
#include "progress/Synth.h"

namespace {

bool Write(const std::filesystem::path& dir, const platform::Clip& clip, bool quiet) {
    const bool ok = platform::WriteClipFile(dir / (clip->name + ".wav"), *clip);
    if (!ok) std::fprintf(stderr, "render-sounds: cannot write %s\n", (dir / (clip->name + ".wav")).c_str());
    if (quiet) return ok;
    double peak = 0.0, sum = 0.0;
    for (short s : clip->samples) {
        peak = std::max(peak, std::abs(s / 32768.0));
        sum += (s / 32768.0) * (s / 32768.0);
    }
    const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size()));
    std::printf("%-12s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  first %6d last %6d\n", clip->name.c_str(),
                clip->Length(), 20 * std::log10(peak), 20 * std::log10(rms), clip->samples.front(),
                clip->samples.back());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quiet = argc == 3 && std::strcmp(argv[1], "--quiet") == 0;
    if (argc != 2 && !quiet) {
        std::fprintf(stderr, "usage: %s [--quiet] DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (int i = 0; i < progress::kEffectCount; ++i) ok = Write(dir, progress::MakeEffectClip(i), quiet) && ok;
    ok = Write(dir, progress::MakeButtonClip(), quiet) && ok;
    ok = Write(dir, progress::MakeMusicClip(), quiet) && ok;
    return ok ? 0 : 1;
}
