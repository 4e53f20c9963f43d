/*
 * Hands the address to SDL, whose zero result means success, and logs SDL's own error text
 * otherwise.
 */
#include "platform/SystemBrowser.h"

#include <SDL.h>

namespace platform {

bool SystemBrowser::Launch(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "browser: could not open a web page: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace platform
