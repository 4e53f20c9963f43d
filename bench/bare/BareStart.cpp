// The bare start bench_startup times the game's against: a program that links SDL alone,
// shows one frame the way the game would on the same path, says so on stderr as the game
// does ("first frame shown", with its renderer), and waits to be told to quit.
//
//   bench_bare_start headless|window

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const bool window = argc > 1 && std::string(argv[1]) == "window";
    if (SDL_Init(window ? SDL_INIT_VIDEO : SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return 1;
    SDL_Window* shown = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        // The game's window: 0.9 of the display's usable height in the design screen's shape.
        SDL_Rect usable{0, 0, 1920, 1080};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            SDL_GetDisplayBounds(0, &usable);
        const int h = std::max(284, int(float(usable.h) * 0.9f));
        const int w = int(std::lround(h * 640.0 / 1136.0));
        shown = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = shown ? SDL_CreateRenderer(shown, -1, 0) : nullptr; // SDL_RENDER_DRIVER chooses
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 40, 40, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "INFO: renderer %s\nINFO: first frame shown\n", info.name);
    std::fflush(stderr);
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    }
    SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
    if (shown)
        SDL_DestroyWindow(shown);
    SDL_Quit();
    return 0;
}
