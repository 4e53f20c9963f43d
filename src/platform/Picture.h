#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace platform {

// Pictures from outside the game: PNG or JPEG only, never larger than this either way.
inline constexpr int kMaxPictureSide = 4096;

// Reads the width and height from a PNG or JPEG header without decoding anything. False,
// with the reason in `problem`, for any other format, a broken header or a side above the
// limit.
bool CheckPictureHeader(std::string_view bytes, int* width, int* height, std::string* problem);
// Checks the header, then decodes to a 32-bit RGBA surface; null with `problem` set.
std::shared_ptr<SDL_Surface> DecodePicture(std::string_view bytes, std::string* problem);
// PNG bytes of the surface; empty when it cannot be encoded.
std::string EncodePng(SDL_Surface* surface);

} // namespace platform
