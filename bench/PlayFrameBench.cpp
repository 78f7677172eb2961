// Benchmarks of one frame of play on a crowded board (CrowdedBoard.h) and of
// the two per-frame searches it runs.

#include <benchmark/benchmark.h>

#include "CrowdedBoard.h"

namespace {

using benchsupport::CrowdedBoard;

void BM_PlayFrame(benchmark::State& state) {
    CrowdedBoard board;
    for (auto _ : state) benchmark::DoNotOptimize(board.PlayFrame());
    state.counters["cells"] = 180;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_UpdateShadow(benchmark::State& state) {
    CrowdedBoard board;
    board.Rearm();
    for (auto _ : state) board.mc().UpdateShadow();
}
BENCHMARK(BM_UpdateShadow)->Unit(benchmark::kMicrosecond);

void BM_GetClearRows(benchmark::State& state) {
    CrowdedBoard board;
    for (auto _ : state) benchmark::DoNotOptimize(board.mc().GetClearRows());
}
BENCHMARK(BM_GetClearRows)->Unit(benchmark::kMicrosecond);

}  // namespace
