/*
 * Turns PNG and JPEG bytes into RGBA surfaces, shrinks them, and writes surfaces back out as PNG.
 * DecodePicture keeps a fixed order: CheckPictureHeader reads the size from the header alone, the
 * decoded size is bounded, and only then does SDL_image decode and FitPicture shrink. Refusals
 * come back as false or null with a phrase in an optional string. EncodePng goes the other way,
 * through a stream that writes into a std::string.
 */
#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Big-endian, as both formats store their numbers. Each char passes through uint8_t first, since a
// signed char of 0x80 or more would spread its sign over the upper bits. The caller must have
// checked that four bytes exist at `at`.
uint32_t ReadBig32(std::string_view bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
        (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

uint32_t ReadBig16(std::string_view bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 8) | uint32_t(uint8_t(bytes[at + 1]));
}

// The result is false in every case, so a check can give its reason and fail in one return
// statement; a null `problem` drops the text.
bool Refuse(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
    return false;
}

// The first chunk of a PNG is always IHDR, 13 bytes, width and height first.
bool ReadPngSize(std::string_view bytes, uint32_t* width, uint32_t* height, std::string* problem)
{
    // The 24 bytes are the signature (8), the chunk's length and type (8), then width and height
    // (8), so the reads at 16 and 20 stay inside.
    if (bytes.size() < 8 + 8 + 8 || ReadBig32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
        return Refuse(problem, "broken PNG header");
    *width = ReadBig32(bytes, 16);
    *height = ReadBig32(bytes, 20);
    return true;
}

bool IsJpegFrameMarker(uint8_t marker)
{
    // SOF0..SOF15 carry the frame size; C4 (DHT), C8 (JPG) and CC (DAC) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first frame header; nothing is decoded.
bool ReadJpegSize(std::string_view bytes, uint32_t* width, uint32_t* height, std::string* problem)
{
    // Skips the start marker FF D8, which CheckPictureHeader has already matched.
    size_t at = 2;
    while (at < bytes.size()) {
        if (uint8_t(bytes[at]) != 0xFF)
            return Refuse(problem, "broken JPEG header");
        while (at < bytes.size() && uint8_t(bytes[at]) == 0xFF)
            ++at; // fill bytes
        if (at >= bytes.size())
            break;
        const uint8_t marker = uint8_t(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // stand-alone markers without a length
        // The frame header has to come before the scan data (DA) and the end of the image (D9), so
        // past these there is no size left to find.
        if (marker == 0xD9 || marker == 0xDA)
            return Refuse(problem, "JPEG without a frame header");
        if (at + 2 > bytes.size())
            break;
        const uint32_t length = ReadBig16(bytes, at);
        // The length counts its own two bytes, so less than 2 is impossible. This also means that
        // `at += length` below moves forward each time and the walk ends.
        if (length < 2)
            return Refuse(problem, "broken JPEG header");
        if (IsJpegFrameMarker(marker)) {
            // From `at` the segment holds length (2), precision (1), height (2) and width (2): 00
            // 11 08 04 38 07 80 gives height 0x0438 = 1080 and width 0x0780 = 1920.
            if (length < 7 || at + 7 > bytes.size())
                break;
            *height = ReadBig16(bytes, at + 3);
            *width = ReadBig16(bytes, at + 5);
            return true;
        }
        at += length;
    }
    return Refuse(problem, "truncated JPEG header");
}

// Collects what SDL_image writes; SDL2 has no growing memory stream of its own.
struct StringSink {
    static Sint64 Size(SDL_RWops* rw) { return Sint64(Text(rw).size()); }
    // Accepts positions from 0 up to the end of the text but not past it, so Write cannot leave a
    // gap. SDL_SetError returns -1, which is how a seek reports failure.
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence)
    {
        const Sint64 size = Size(rw);
        Sint64& at = Position(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : size;
        if (base + offset < 0 || base + offset > size)
            return SDL_SetError("seek outside the written bytes");
        at = base + offset;
        return at;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count)
    {
        std::string& text = Text(rw);
        Sint64& at = Position(rw);
        const size_t n = size * count;
        // The text grows only when the write passes its end; after a seek back, bytes are
        // overwritten in place. With 10 bytes written, position 8 and n = 4, the text becomes 12
        // long.
        if (size_t(at) + n > text.size())
            text.resize(size_t(at) + n);
        text.replace(size_t(at), n, static_cast<const char*>(data), n);
        at += Sint64(n);
        return count;
    }
    static int Close(SDL_RWops* rw)
    {
        SDL_FreeRW(rw);
        return 0;
    }
    static std::string& Text(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
    static Sint64& Position(SDL_RWops* rw) { return *static_cast<Sint64*>(rw->hidden.unknown.data2); }
};

} // namespace

bool CheckPictureHeader(std::string_view bytes, int* width, int* height, std::string* problem)
{
    uint32_t w = 0;
    uint32_t h = 0;
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        if (!ReadPngSize(bytes, &w, &h, problem))
            return false;
    } else if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 &&
        uint8_t(bytes[2]) == 0xFF) {
        if (!ReadJpegSize(bytes, &w, &h, problem))
            return false;
    } else {
        return Refuse(problem, "not a PNG or JPEG picture");
    }
    if (w == 0 || h == 0)
        return Refuse(problem, "picture without a size");
    // Compared while still unsigned: a PNG can state 0xFFFFFFFF, which as an int would be -1 and
    // slip under the limit.
    if (w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide))
        return Refuse(problem,
            "picture too large: " + std::to_string(w) + " x " + std::to_string(h) + " (at most " +
                std::to_string(kMaxPictureSide) + " a side)");
    if (width)
        *width = int(w);
    if (height)
        *height = int(h);
    return true;
}

size_t PictureBytes(const SDL_Surface* picture)
{
    // The pitch is used rather than width times pixel size, so padding at the end of rows is
    // counted.
    return picture ? size_t(picture->pitch) * size_t(picture->h) : 0;
}

std::shared_ptr<SDL_Surface> FitPicture(std::shared_ptr<SDL_Surface> picture, int maxWidth, int maxHeight)
{
    if (!picture || maxWidth <= 0 || maxHeight <= 0 || (picture->w <= maxWidth && picture->h <= maxHeight))
        return picture;
    // The averaging below reads each pixel as the bytes R, G, B, A, which is the order of RGBA32
    // on every platform.
    if (picture->format->format != SDL_PIXELFORMAT_RGBA32) {
        std::shared_ptr<SDL_Surface> rgba(
            SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        if (!rgba)
            return picture;
        picture = std::move(rgba);
    }
    // The smaller ratio keeps the shape: 4096 x 2048 into 1024 x 1024 takes min(0.25, 0.5) and
    // gives 1024 x 512. The lower clamp keeps a very thin picture from shrinking to a side of 0.
    const double scale = std::min(double(maxWidth) / picture->w, double(maxHeight) / picture->h);
    const int w = std::clamp(int(picture->w * scale), 1, maxWidth);
    const int h = std::clamp(int(picture->h * scale), 1, maxHeight);
    std::shared_ptr<SDL_Surface> fitted(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!fitted)
        return picture;
    // Straight into the final size, so nothing larger than the result is ever made beside the
    // decoded picture; colours are weighed by their alpha so clear pixels add no fringe.
    std::vector<int> columnEnd(static_cast<size_t>(w));
    // The source column at which output column x stops. Five columns into two end at 2 and 5, so
    // the outputs average 2 and 3 columns, with none skipped or used twice.
    for (int x = 0; x < w; ++x)
        columnEnd[size_t(x)] = std::max(int((long long)(x + 1) * picture->w / w), 1);
    std::vector<uint64_t> sums(static_cast<size_t>(w) * 4);
    int sourceRow = 0;
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int rowEnd = std::max(int((long long)(y + 1) * picture->h / h), sourceRow + 1);
        const int rows = rowEnd - sourceRow;
        for (; sourceRow < rowEnd; ++sourceRow) {
            const auto* row = static_cast<const uint8_t*>(picture->pixels) + size_t(sourceRow) * picture->pitch;
            int sx = 0;
            for (int x = 0; x < w; ++x) {
                uint64_t* sum = &sums[size_t(x) * 4];
                for (; sx < columnEnd[size_t(x)]; ++sx) {
                    const uint8_t* p = row + size_t(sx) * 4;
                    sum[0] += uint64_t(p[0]) * p[3];
                    sum[1] += uint64_t(p[1]) * p[3];
                    sum[2] += uint64_t(p[2]) * p[3];
                    sum[3] += p[3];
                }
            }
        }
        auto* out = static_cast<uint8_t*>(fitted->pixels) + size_t(y) * fitted->pitch;
        int columnStart = 0;
        for (int x = 0; x < w; ++x) {
            const uint64_t* sum = &sums[size_t(x) * 4];
            // Colours are divided by the summed alpha and alpha by this pixel count, both rounded
            // to nearest. One opaque red pixel beside one clear pixel gives red (65025 + 127) /
            // 255 = 255 and alpha (255 + 1) / 2 = 128. An area with no alpha at all has nothing to
            // divide by and stays 0.
            const uint64_t count = uint64_t(rows) * uint64_t(columnEnd[size_t(x)] - columnStart);
            columnStart = columnEnd[size_t(x)];
            uint8_t* p = out + size_t(x) * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = sum[3] ? uint8_t((sum[c] + sum[3] / 2) / sum[3]) : 0;
            p[3] = uint8_t((sum[3] + count / 2) / count);
        }
    }
    return fitted;
}

std::shared_ptr<SDL_Surface> DecodePicture(std::string_view bytes, std::string* problem, int maxWidth, int maxHeight)
{
    int width = 0;
    int height = 0;
    if (!CheckPictureHeader(bytes, &width, &height, problem))
        return nullptr;
    // 4096 x 3072 x 4 is exactly the limit and passes; 4096 x 4096 would take 64 MiB and is
    // refused.
    if (size_t(width) * size_t(height) * 4 > kMaxDecodedPictureBytes) {
        Refuse(problem,
            "picture too large to decode: " + std::to_string(width) + " x " + std::to_string(height) + " (at most " +
                std::to_string(kMaxDecodedPictureBytes >> 20) + " MiB decoded)");
        return nullptr;
    }
    // The stream reads `bytes` in place without copying, so they must stay alive until the decode
    // is done.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) {
        Refuse(problem, std::string("cannot read the picture: ") + SDL_GetError());
        return nullptr;
    }
    // The type comes from the header just checked, so SDL_image never guesses another decoder.
    const char* type = bytes[0] == '\x89' ? "PNG" : "JPG";
    // The 1 hands `source` over to SDL_image, which closes it whether or not the decode succeeds.
    SDL_Surface* loaded = IMG_LoadTyped_RW(source, 1, type);
    if (!loaded) {
        Refuse(problem, std::string("broken picture: ") + IMG_GetError());
        return nullptr;
    }
    // A second full-size copy only when the decoder's layout differs: a picture bomb costs
    // one decoded picture at a time, not two.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        Refuse(problem, std::string("cannot convert the picture: ") + SDL_GetError());
        return nullptr;
    }
    return FitPicture(std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface), maxWidth, maxHeight);
}

std::string EncodePng(SDL_Surface* surface)
{
    if (!surface)
        return {};
    std::string text;
    Sint64 position = 0;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink)
        return {};
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = StringSink::Size;
    sink->seek = StringSink::Seek;
    sink->read = StringSink::Read;
    sink->write = StringSink::Write;
    sink->close = StringSink::Close;
    // Both pointers lead to locals of this function, so the sink must be closed before it returns.
    sink->hidden.unknown.data1 = &text;
    sink->hidden.unknown.data2 = &position;
    // The 1 lets SDL_image close the sink, which frees it through StringSink::Close. A failed save
    // drops any bytes already written.
    if (IMG_SavePNG_RW(surface, sink, 1) != 0)
        return {};
    return text;
}

} // namespace platform
