/*
 * Composes square pictures in memory from SVG art, rendered tile faces and text. The constructor
 * rasterises the background, a board for each of the two layouts and the score plate once, and the
 * destructor frees them. Staged and Result each paint onto a fresh copy of that background, so one
 * object can serve many pictures. Painting runs back to front: board, then tiles, with Result
 * adding a name before the board and the plate and score after the tiles. Without a background
 * both return null, while a board, plate, tile face or line of text that cannot be made is left
 * out.
 */
#include "scenes/SharePicture.h"

#include "engine/Color.h"
#include "engine/FontLibrary.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "play/PlayScene.h"
#include "play/TileFaces.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>

namespace scenes {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The wordmark's colours (Wordmark.cpp), the ink of every outline.
constexpr engine::Color NAME_LETTERS = engine::Color::FromHex(0xFFB347);
constexpr engine::Color INK = engine::Color::FromHex(0x4A2F5E);
// The first costume's sky: the play screen's picture is only light and hills.
constexpr uint32_t SKY_RGB = 0xD2F7AF;

// Values of the fixed picture's board by tile-value index, -1 for an empty well.
constexpr std::array<std::array<int, 4>, 4> STAGED_BOARD{{
    {{10, 9, 8, 7}},
    {{3, 4, 5, 6}},
    {{2, 1, 0, -1}},
    {{0, -1, 1, -1}},
}};

// Returns a surface the caller must free, or null when the file cannot be opened, rasterised or
// converted. The RGBA copy has blending switched on, so transparent parts of the art let what lies
// beneath show through.
SDL_Surface* Rasterize(const std::string& file, int width, int height)
{
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw)
        return nullptr;
    Surface surface(IMG_LoadSizedSVG_RW(rw, width, height));
    // The SVG loader leaves the stream open, so it is closed here, ahead of the null check, to
    // cover failure too.
    SDL_RWclose(rw);
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba)
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    return rgba;
}

void Blit(SDL_Surface* what, SDL_Surface* onto, int x, int y)
{
    // SDL writes the clipped rectangle back into its destination argument, hence a local one;
    // parts beyond the target's edge are dropped.
    SDL_Rect at{x, y, what->w, what->h};
    SDL_BlitSurface(what, nullptr, onto, &at);
}

// The board's wells are 140 apart from 85 in, on a board 590 wide.
void LayTiles(SDL_Surface* onto, const std::array<std::array<int, 4>, 4>& indexes, int x0, int y0, int boardSide,
              engine::FontLibrary* fonts)
{
    // Scales tile faces with the board: a 544 pixel board gives about 0.92.
    const float unit = float(boardSide) / 590.0f;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int index = indexes[size_t(y)][size_t(x)];
            if (index < 0)
                continue;
            Surface face(TileFaces::Render(index, unit, fonts));
            if (!face)
                continue;
            SDL_SetSurfaceBlendMode(face.get(), SDL_BLENDMODE_BLEND);
            Blit(face.get(), onto, x0 + SharePicture::CellCentre(x, boardSide) - face->w / 2,
                 y0 + SharePicture::CellCentre(y, boardSide) - face->h / 2);
        }
}

// One line of bold text centred on (cx, cy), ringed with ink `outline` pixels wide and
// shrunk to `maxWidth`.
void DrawText(SDL_Surface* onto, engine::FontLibrary* fonts, const std::string& text, float size,
              engine::Color color, float outline, int cx, int cy, int maxWidth)
{
    if (!fonts || !fonts->Problem().empty())
        return;
    using Style = engine::FontLibrary::Style;
    int w = 0, h = 0;
    // The ring keeps its width while the letters shrink, so both its sides come off the room
    // first. Text 700 wide with a limit of 612 and an outline of 6 is scaled by 600/700. If
    // measuring fails, the size stays as asked.
    if (fonts->Measure(text, size, Style::Bold, w, h) && w > 0 && float(w) + 2 * outline > float(maxWidth))
        size *= (float(maxWidth) - 2 * outline) / float(w);
    Surface fill(fonts->RenderLine(text, size, Style::Bold, color));
    if (!fill)
        return;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    const int x = cx - fill->w / 2, y = cy - fill->h / 2;
    if (outline > 0) {
        if (Surface ring{fonts->RenderLine(text, size, Style::Bold, INK)}) {
            SDL_SetSurfaceBlendMode(ring.get(), SDL_BLENDMODE_BLEND);
            // A soft shadow below, then the ring itself, stamped round in sixteen steps.
            SDL_SetSurfaceAlphaMod(ring.get(), 80);
            Blit(ring.get(), onto, x, y + int(std::lround(outline * 1.6f)));
            // Alpha modulation stays set on the surface, so without this reset the ring would be
            // stamped as faintly as the shadow.
            SDL_SetSurfaceAlphaMod(ring.get(), 255);
            for (int step = 0; step < 16; ++step) {
                const double a = step * 3.14159265358979 / 8;
                Blit(ring.get(), onto, x + int(std::lround(std::cos(a) * outline)),
                     y + int(std::lround(std::sin(a) * outline)));
            }
        }
    }
    // Drawn last, to cover the ring's stamps inside the letters.
    Blit(fill.get(), onto, x, y);
}

} // namespace

SharePicture::SharePicture(const platform::Services& services, int side)
    : m_services(services)
    , m_side(side)
{
    if (!services.settings || side <= 0)
        return;
    const std::string svg = services.settings->AssetDir() + "/svg/";
    // The play screen's sky and hills, cut square around the board's place.
    Surface hills(Rasterize(svg + "play/bg_play.svg", side, side * 1136 / 640));
    if (!hills)
        return;
    m_background = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_background)
        return;
    // An opaque sky goes down first, because the hills are blended over it.
    SDL_FillRect(m_background, nullptr,
                 SDL_MapRGBA(m_background->format, SKY_RGB >> 16, (SKY_RGB >> 8) & 0xFF, SKY_RGB & 0xFF, 0xFF));
    // Leaves out an eighth of the side at the bottom: for 680 the hills are 1207 high, and the cut
    // takes rows 442 to 1121.
    SDL_Rect cut{0, hills->h - side - side / 8, side, side};
    SDL_BlitSurface(hills.get(), &cut, m_background, nullptr);

    m_stagedBoard = Rasterize(svg + "play/board.svg", side * 80 / 100, side * 80 / 100);
    const Layout layout = ResultLayout(side);
    m_resultBoard = Rasterize(svg + "play/board.svg", layout.boardSide, layout.boardSide);
    m_plate = Rasterize(svg + "ui/score_box.svg", layout.plateWidth, layout.plateHeight);
}

SharePicture::~SharePicture()
{
    for (SDL_Surface* s : {m_background, m_stagedBoard, m_resultBoard, m_plate})
        SDL_FreeSurface(s);
}

// Whole-number arithmetic rounds every measure down. A side of 680 gives a board of 421 at (129,
// 102) and a plate of 312 x 132.
SharePicture::Layout SharePicture::ResultLayout(int side)
{
    // The name in the top band, the board below it, the score on its plate at the foot.
    Layout l{};
    l.nameSize = side * 10 / 100;
    l.nameY = side * 8 / 100;
    l.boardSide = side * 62 / 100;
    l.boardX = (side - l.boardSide) / 2;
    l.boardY = side * 15 / 100;
    l.plateWidth = side * 46 / 100;
    l.plateHeight = l.plateWidth * 110 / 260; // the plate picture's shape
    l.plateX = (side - l.plateWidth) / 2;
    // Centres the plate in the space under the board: for 680, 25 pixels are spare, so it starts
    // 12 below the board, at 535.
    l.plateY = l.boardY + l.boardSide + (side - l.boardY - l.boardSide - l.plateHeight) / 2;
    l.scoreSize = l.plateHeight * 52 / 100;
    return l;
}

// Serves columns and rows alike, measured from the board's edge: on a 544 pixel board, index 0
// gives 78 and index 3 gives 465.
int SharePicture::CellCentre(int index, int boardSide)
{
    return int((float(index) * 140 + 85) * float(boardSide) / 590.0f);
}

std::shared_ptr<SDL_Surface> SharePicture::Staged() const
{
    if (!m_background)
        return nullptr;
    Surface picture(SDL_ConvertSurface(m_background, m_background->format, 0));
    if (!picture)
        return nullptr;
    const int boardSide = m_side * 80 / 100;
    const int at = (m_side - boardSide) / 2;
    if (m_stagedBoard)
        Blit(m_stagedBoard, picture.get(), at, at);
    LayTiles(picture.get(), STAGED_BOARD, at, at, boardSide, m_services.fonts);
    // The caller's pointer takes over the surface with SDL's own deleter, so the picture may
    // outlive this object.
    return std::shared_ptr<SDL_Surface>(picture.release(), SDL_FreeSurface);
}

std::shared_ptr<SDL_Surface> SharePicture::Result(const Board::Grid& board, const std::string& scoreText) const
{
    if (!m_background)
        return nullptr;
    Surface picture(SDL_ConvertSurface(m_background, m_background->format, 0));
    if (!picture)
        return nullptr;
    const Layout l = ResultLayout(m_side);
    DrawText(picture.get(), m_services.fonts, "tilehaven", float(l.nameSize), NAME_LETTERS, float(l.nameSize) / 12,
             m_side / 2, l.nameY, m_side * 90 / 100);
    if (m_resultBoard)
        Blit(m_resultBoard, picture.get(), l.boardX, l.boardY);
    std::array<std::array<int, 4>, 4> indexes{};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = board[size_t(y)][size_t(x)];
            // Cells holding zero or less become -1, which LayTiles skips, leaving the well empty.
            indexes[size_t(y)][size_t(x)] = v > 0 ? PlayScene::GetBlockNumIndex(v) : -1;
        }
    LayTiles(picture.get(), indexes, l.boardX, l.boardY, l.boardSide, m_services.fonts);
    if (m_plate)
        Blit(m_plate, picture.get(), l.plateX, l.plateY);
    // The plate's face is the part above its lip.
    DrawText(picture.get(), m_services.fonts, scoreText, float(l.scoreSize), INK, 0, m_side / 2,
             l.plateY + l.plateHeight * 46 / 100, l.plateWidth * 80 / 100);
    return std::shared_ptr<SDL_Surface>(picture.release(), SDL_FreeSurface);
}

} // namespace scenes
