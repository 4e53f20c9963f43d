#include "app/App.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // Without WAYLAND_DISPLAY or XDG_RUNTIME_DIR no Wayland connection can succeed, yet
    // probing it makes libwayland print a complaint of its own ahead of the game's "no
    // display" message. Leave it out of the drivers SDL tries, unless the user chose.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR")) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string name = SDL_GetVideoDriver(i);
            if (name != "wayland")
                drivers += (drivers.empty() ? "" : ",") + name;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return app::Run(argc, argv);
}
