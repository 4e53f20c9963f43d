/*
 * Frees cached textures, keeping the SDL call out of the template header.
 */
#include "engine/TextureCache.h"

#include <SDL.h>

namespace engine {

void DestroyCachedTexture(SDL_Texture* texture)
{
    SDL_DestroyTexture(texture);
}

} // namespace engine
