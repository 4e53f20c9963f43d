/*
 * Tests the header check, decoding to RGBA, encoding to PNG and shrinking into a box. The inputs
 * are built in memory: real pictures made with SDL and SDL_image, or hand-laid headers with no
 * pixels behind them. A bare header can pass the size check and still fail to decode, and that is
 * how the tests tell a refusal made from the header alone from one that needed the pixel data.
 */
#include "platform/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::CheckPictureHeader;
using platform::DecodePicture;
using platform::EncodePng;

// The value is written to each pixel as a raw 32-bit word, and RGBA32 fixes the order of the bytes
// in memory. On a little-endian machine 0xFF0000FF is therefore opaque red, with alpha in the top
// byte. The shared pointer releases the surface through SDL.
std::shared_ptr<SDL_Surface> Filled(int width, int height, Uint32 rgba)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, rgba);
    return {s, SDL_FreeSurface};
}

std::string Jpeg(int width, int height)
{
    auto surface = Filled(width, height, 0xFF0000FFu);
    // The encoder cannot grow this memory, so the finished JPEG has to fit into 1 MiB, which is
    // ample for the few pixels asked for here.
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(surface.get(), rw, 0, 90), 0) << IMG_GetError();
    // The save was told not to close the stream, because its position is the number of bytes
    // written. It must be read before the close.
    const auto size = size_t(SDL_RWtell(rw));
    SDL_RWclose(rw);
    return {buffer.data(), size};
}

// Puts the highest byte first, as PNG stores its numbers: 4096, or 0x1000, becomes 00 00 10 00.
std::string Big32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG header claiming the given size, with nothing decodable after it.
std::string PngHeader(uint32_t width, uint32_t height)
{
    // The explicit lengths keep zero bytes that would otherwise end the literals. The 13 counts
    // the IHDR data: two sides of four bytes and five bytes more. The last four bytes, where the
    // checksum belongs, are zero, and the header check accepts that.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IHDR" + Big32(width) + Big32(height) +
        std::string("\x08\x06\x00\x00\x00", 5) + Big32(0);
}

// SOI, a comment segment, then a baseline frame header of the given size.
std::string JpegHeader(uint16_t width, uint16_t height)
{
    // The comment segment's length of 4 counts its own two bytes and the two letters, so a parser
    // has to step over it to find the frame header.
    std::string s("\xFF\xD8\xFF\xFE\x00\x04hi\xFF\xC0\x00\x11\x08", 13);
    // JPEG stores the height before the width, high byte first: 640 x 480 gives 01 E0 02 80.
    s += {char(height >> 8), char(height), char(width >> 8), char(width)};
    // The frame segment claims 17 bytes and seven are written so far, so twelve more carry the
    // data past its end.
    return s + std::string(12, '\x01');
}

TEST(PictureTest, HeaderTable)
{
    const std::string png = EncodePng(Filled(3, 5, 0xFF00FF80u).get());
    ASSERT_FALSE(png.empty());
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int width, height;
    };
    // The rows pin a side to 1 through 4096. A side of 0x80000000 would be negative as a signed
    // int and slip under a plain upper limit. The PNG cut at 20 bytes has its width but not its
    // height. A JPEG segment length counts its own two bytes, so 1 is impossible.
    const std::vector<Case> cases = {
        {"real PNG", png, true, 3, 5},
        {"real JPEG", Jpeg(7, 2), true, 7, 2},
        {"PNG at the limit", PngHeader(4096, 4096), true, 4096, 4096},
        {"JPEG header only", JpegHeader(640, 480), true, 640, 480},
        {"PNG 16000 x 16000", PngHeader(16000, 16000), false, 0, 0},
        {"PNG one side too wide", PngHeader(4097, 1), false, 0, 0},
        {"PNG side with the top bit set", PngHeader(0x80000000u, 1), false, 0, 0},
        {"PNG zero height", PngHeader(4, 0), false, 0, 0},
        {"JPEG 16000 high", JpegHeader(10, 16000), false, 0, 0},
        {"JPEG zero height", JpegHeader(10, 0), false, 0, 0},
        {"PNG signature only", std::string("\x89PNG\r\n\x1a\n", 8), false, 0, 0},
        {"PNG cut inside IHDR", png.substr(0, 20), false, 0, 0},
        {"JPEG start only", std::string("\xFF\xD8\xFF", 3), false, 0, 0},
        {"JPEG scan before frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false, 0, 0},
        {"JPEG segment length past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), false, 0, 0},
        {"JPEG length below two", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), false, 0, 0},
        {"GIF", "GIF89a\x01\x00\x01\x00", false, 0, 0},
        {"text", "<html>not a picture</html>", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // No picture has a side of -1, so a success that left the sizes unset would be noticed.
        int w = -1;
        int h = -1;
        std::string problem;
        const bool ok = CheckPictureHeader(c.bytes, &w, &h, &problem);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << problem;
        if (c.ok && ok) {
            EXPECT_EQ(w, c.width) << c.name;
            EXPECT_EQ(h, c.height) << c.name;
        }
        if (!c.ok) {
            EXPECT_FALSE(problem.empty()) << c.name;
        }
    }
}

TEST(PictureTest, DecodesToRgbaAndRoundTripsThroughPng)
{
    // Four different bytes, with alpha not full, so swapped channels or a lost alpha would change
    // the pixel compared below.
    const auto original = Filled(4, 3, 0x11223344u);
    const std::string png = EncodePng(original.get());
    std::string problem;
    const auto decoded = DecodePicture(png, &problem);
    ASSERT_TRUE(decoded) << problem;
    EXPECT_EQ(decoded->w, 4);
    EXPECT_EQ(decoded->h, 3);
    EXPECT_EQ(decoded->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(static_cast<const Uint32*>(decoded->pixels)[0], 0x11223344u);

    // JPEG carries no alpha, yet the result must come in the same RGBA layout as a PNG.
    const auto jpeg = DecodePicture(Jpeg(8, 8), &problem);
    ASSERT_TRUE(jpeg) << problem;
    EXPECT_EQ(jpeg->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
}

TEST(PictureTest, DecodeRefusesBadPicturesWithAReason)
{
    const std::string png = EncodePng(Filled(4, 4, 0xFFFFFFFFu).get());
    // Each input breaks in its own way: sides over the limit, a valid header without pixels, a PNG
    // cut just after its header, which ends at byte 33, and bytes that are no picture.
    for (const std::string& bytes :
        {PngHeader(16000, 16000), JpegHeader(64, 64), png.substr(0, 40), std::string("plain text")}) {
        std::string problem;
        EXPECT_FALSE(DecodePicture(bytes, &problem));
        EXPECT_FALSE(problem.empty());
    }
    EXPECT_TRUE(EncodePng(nullptr).empty());
}

} // namespace

namespace {

// Takes the channels one by one and lets SDL pack them, so unlike Filled its arguments do not
// depend on byte order.
std::shared_ptr<SDL_Surface> Colour(int width, int height, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    return {s, SDL_FreeSurface};
}

SDL_Color PixelAt(SDL_Surface* s, int x, int y)
{
    // Rows lie `pitch` bytes apart, which may be more than 4 * width. Four bytes are read in the
    // order red, green, blue, alpha, so the surface must be RGBA32 and the point inside it.
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

// A picture is kept no larger than its box, in its own shape, and one that fits is the
// very surface it was.
TEST(PictureTest, FitPictureTable)
{
    struct Case {
        const char* name;
        int w, h, boxW, boxH;
        int wantW, wantH;
    };
    // The tighter side sets the scale: 4000 x 1000 in 1280 x 640 allows 0.32 and 0.64, and the
    // smaller gives 1280 x 320. The strip shrinks by 40, which would leave 0.075 of a row, so it
    // is held at 1.
    const Case cases[] = {
        {"fits: kept as it is", 160, 160, 264, 264, 160, 160},
        {"no box: kept as it is", 4000, 4000, 0, 0, 4000, 4000},
        {"a bomb into an entry's well", 4000, 4000, 264, 264, 264, 264},
        {"wide, held back by the width", 4000, 1000, 1280, 640, 1280, 320},
        {"tall, held back by the height", 1000, 4000, 1280, 640, 160, 640},
        {"a thin strip keeps one pixel", 4000, 3, 100, 100, 100, 1},
        {"one side over", 600, 2000, 1200, 2000, 600, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = Colour(c.w, c.h, 10, 20, 30, 255);
        const auto fitted = platform::FitPicture(picture, c.boxW, c.boxH);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->w, c.wantW);
        EXPECT_EQ(fitted->h, c.wantH);
        // Compares the pointers: an unchanged size must give back the same surface, and a changed
        // one a new surface.
        EXPECT_EQ(fitted == picture, c.wantW == c.w && c.wantH == c.h);
        EXPECT_EQ(platform::PictureBytes(fitted.get()), size_t(fitted->pitch) * size_t(fitted->h));
    }
}

// Each kept pixel is the mean of those it covers, colours weighed by their alpha, so a
// clear neighbour darkens nothing.
TEST(PictureTest, FitPictureAveragesWhatEachPixelCovers)
{
    auto picture = Colour(4, 2, 0, 0, 0, 0);
    SDL_Rect left{0, 0, 2, 2};
    SDL_FillRect(picture.get(), &left, SDL_MapRGBA(picture->format, 200, 100, 50, 255));
    // Each result pixel covers a 2 x 2 block. The right block has one opaque blue pixel and three
    // clear ones, so alpha is 255 / 4 = 63.75, rounded to 64. Weighed by alpha, blue stays 255; a
    // plain mean would drag it down to 64 as well.
    SDL_Rect corner{2, 0, 1, 1};
    SDL_FillRect(picture.get(), &corner, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
    const auto fitted = platform::FitPicture(picture, 2, 1);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->w, 2);
    ASSERT_EQ(fitted->h, 1);
    const SDL_Color opaque = PixelAt(fitted.get(), 0, 0);
    EXPECT_EQ((std::vector<int>{opaque.r, opaque.g, opaque.b, opaque.a}), (std::vector<int>{200, 100, 50, 255}));
    const SDL_Color quarter = PixelAt(fitted.get(), 1, 0);
    EXPECT_EQ((std::vector<int>{quarter.r, quarter.g, quarter.b, quarter.a}), (std::vector<int>{0, 0, 255, 64}))
        << "one blue pixel among three clear ones";
}

// The decoded size is checked from the header, before any pixel is made: a picture bomb one
// side short of the side limit is refused without its memory ever being taken.
TEST(PictureTest, DecodedSizeLimitTable)
{
    struct Case {
        const char* name;
        uint32_t w, h;
        bool tooLarge;
    };
    // The boundary lies between 3072 and 3073 rows of 4096. The largest size let through is
    // 12,582,912 pixels, or 48 MiB at four bytes each.
    const Case cases[] = {
        {"4000 x 4000 zeros", 4000, 4000, true},
        {"at the side limit", 4096, 4096, true},
        {"one row over the decoded limit", 4096, 3073, true},
        {"at the decoded limit", 4096, 3072, false},
        {"ordinary", 160, 160, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CheckPictureHeader(PngHeader(c.w, c.h), nullptr, nullptr, nullptr)) << "passes the side check";
        std::string problem;
        EXPECT_FALSE(DecodePicture(PngHeader(c.w, c.h), &problem)) << "the header has no pixels";
        // Every row fails to decode, so only the wording of the reason separates a refusal by size
        // from missing pixels. Changing that message means changing this test.
        EXPECT_EQ(problem.find("too large to decode") != std::string::npos, c.tooLarge) << problem;
    }
}

// Decoding with a box hands back only the shrunk picture.
TEST(PictureTest, DecodeIntoABox)
{
    // 800 into 264 is a scale of 0.33, so the 400 rows become 132.
    const std::string png = EncodePng(Colour(800, 400, 1, 2, 3, 255).get());
    ASSERT_FALSE(png.empty());
    std::string problem;
    const auto picture = DecodePicture(png, &problem, 264, 264);
    ASSERT_TRUE(picture) << problem;
    EXPECT_EQ(picture->w, 264);
    EXPECT_EQ(picture->h, 132);
    EXPECT_EQ(picture->format->format, SDL_PIXELFORMAT_RGBA32);
    const auto whole = DecodePicture(png, &problem);
    ASSERT_TRUE(whole) << problem;
    EXPECT_EQ(whole->w, 800);
}
