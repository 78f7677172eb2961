// The one entry point of the benchmark binary; every bench/*.cpp adds its cases.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
