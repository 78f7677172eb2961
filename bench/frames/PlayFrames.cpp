// brickfall-play-frames N: plays N of the benchmark's crowded-board frames and
// exits. Under callgrind, the instructions of N frames less those of M frames,
// divided by N - M, are one frame's with the set-up cancelled out.

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>

#include "CrowdedBoard.h"

int main(int argc, char** argv) {
    long frames = -1;
    if (argc == 2) {
        const std::string text(argv[1]);
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (ec != std::errc{} || ptr != text.data() + text.size()) frames = -1;
    }
    if (frames < 0) {
        std::fprintf(stderr, "usage: brickfall-play-frames FRAMES\n");
        return 2;
    }
    benchsupport::CrowdedBoard board;
    std::size_t rows = 0;  // used, so no frame's work can be left out
    for (long i = 0; i < frames; ++i) rows += board.PlayFrame().size();
    std::printf("%ld frames, %zu full rows seen\n", frames, rows);
    return 0;
}
