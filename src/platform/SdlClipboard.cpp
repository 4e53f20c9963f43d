/*
 * Hands text to SDL's clipboard once SDL's video subsystem is known to be running; a failure
 * returns false with its cause in problem.
 */
#include "platform/SdlClipboard.h"

#include <SDL.h>

namespace platform {

bool SdlClipboard::Put(const std::string& text, std::string& problem)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        problem = "no clipboard without a window (a headless run)";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        problem = std::string("the clipboard refused it: ") + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace platform
