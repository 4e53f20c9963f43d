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

// The bare frame on the game's headless path (SDL's software renderer drawing into the
// 640 x 1136 frame): clear, one full-frame texture blended over it, present. A game frame
// that shows a whole new picture costs at least this.
inline void BareLoop(benchmark::State& state)
{
    std::string error;
    auto renderer = engine::SdlRenderer::CreateHeadless(1, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Renderer* r = renderer->Native();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | Uint32((x * 255 / w) << 16) | Uint32((y * 255 / h) << 8) | 0x80u;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0x2b, 0x2d, 0x42, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(texture);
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
