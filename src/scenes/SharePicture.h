#pragma once

#include "board/Board.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace platform {
struct Services;
}

namespace scenes {

// The pictures players share, square, on the play screen's sky and hills: the fixed one
// (a staged board of bright tiles up to 2048, screenShot.png) and the one of each game over
// (the board as it ended, the game's name above it and the score below). The background and
// the empty board are rasterised once, so a game over only lays the tiles and the texts.
class SharePicture {
public:
    // Null pictures when the game's own pictures cannot be read.
    SharePicture(const platform::Services& services, int side);
    ~SharePicture();
    SharePicture(const SharePicture&) = delete;
    SharePicture& operator=(const SharePicture&) = delete;

    std::shared_ptr<SDL_Surface> Staged() const;
    // `scoreText` as the player reads numbers (grouped in their language).
    std::shared_ptr<SDL_Surface> Result(const Board::Grid& board, const std::string& scoreText) const;

    // Where each part of a result picture lies, in its pixels.
    struct Layout {
        int boardX, boardY, boardSide;
        int nameY, nameSize;
        int plateX, plateY, plateWidth, plateHeight;
        int scoreSize;
    };
    static Layout ResultLayout(int side);
    // The centre of a cell's tile on a board drawn `boardSide` pixels wide at (0, 0).
    static int CellCentre(int index, int boardSide);

private:
    const platform::Services& m_services;
    int m_side;
    SDL_Surface* m_background = nullptr;
    SDL_Surface* m_stagedBoard = nullptr;
    SDL_Surface* m_resultBoard = nullptr;
    SDL_Surface* m_plate = nullptr;
};

} // namespace scenes
