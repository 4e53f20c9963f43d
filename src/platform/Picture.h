#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace platform {

// Pictures from outside the game: PNG or JPEG only, never larger than this either way.
inline constexpr int kMaxPictureSide = 4096;

// The most a picture may take once decoded, before it is shrunk to the size it is kept at:
// decoding is the one moment a picture is in memory at its own size, so this bounds what a
// picture bomb (a small file of a huge, plain picture) can cost even one side short of the
// limit above. 48 MiB: 4096 x 3072, or about 3546 x 3546.
inline constexpr size_t kMaxDecodedPictureBytes = size_t(48) << 20;

// Reads the width and height from a PNG or JPEG header without decoding anything. False,
// with the reason in `problem`, for any other format, a broken header or a side above the
// limit.
bool CheckPictureHeader(std::string_view bytes, int* width, int* height, std::string* problem);
// Checks the header and the decoded size (kMaxDecodedPictureBytes at 4 bytes a pixel), then
// decodes to a 32-bit RGBA surface; null with `problem` set. With a
// box (both sides above 0) a larger picture is shrunk into it, keeping its shape, before it
// is handed back: the full-size pixels never outlive the call.
std::shared_ptr<SDL_Surface> DecodePicture(
    std::string_view bytes, std::string* problem, int maxWidth = 0, int maxHeight = 0);
// `picture` shrunk to fit `maxWidth` x `maxHeight`, keeping its shape, each pixel the mean of
// those it covers; one that fits (or a box of 0) comes back as it is.
std::shared_ptr<SDL_Surface> FitPicture(std::shared_ptr<SDL_Surface> picture, int maxWidth, int maxHeight);
// The bytes a surface's pixels take.
size_t PictureBytes(const SDL_Surface* picture);
// PNG bytes of the surface; empty when it cannot be encoded.
std::string EncodePng(SDL_Surface* surface);

} // namespace platform
