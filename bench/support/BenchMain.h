#pragma once

#include <benchmark/benchmark.h>

namespace korvel {

// The body of every benchmark program's main(): the Qt application the
// measured code needs, then the benchmarks named on the command line.
template <typename Application>
int runBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace korvel
