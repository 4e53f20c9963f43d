#include "platform/Picture.h"

// Placeholder until the web work lands: every picture is refused.
namespace platform {

bool CheckPictureHeader(std::string_view, int*, int*, std::string* problem)
{
    if (problem)
        *problem = "pictures are not read yet";
    return false;
}

std::shared_ptr<SDL_Surface> DecodePicture(std::string_view, std::string* problem)
{
    if (problem)
        *problem = "pictures are not read yet";
    return nullptr;
}

std::string EncodePng(SDL_Surface*)
{
    return {};
}

} // namespace platform
