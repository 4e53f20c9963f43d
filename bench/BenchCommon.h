#pragma once

// What the frame benchmarks share: the bare baseline loop and a reporter that keeps each
// benchmark's CPU time per iteration for the ratios printed at the end.

#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Clear and present on the headless software renderer: what any frame costs at least.
inline void BareLoop(benchmark::State& state)
{
    std::string error;
    auto renderer = engine::SdlRenderer::CreateHeadless(1, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Renderer* r = renderer->Native();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0x2b, 0x2d, 0x42, 255);
        SDL_RenderClear(r);
        renderer->Present();
    }
}

// Every program that includes this header measures the baseline in the same run.
BENCHMARK(BareLoop)->Name("BM_BareLoop")->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
};

} // namespace bench
