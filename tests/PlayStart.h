#pragma once

#include "TestHost.h"
#include "play/PlayEnum.h"
#include "platform/Settings.h"
#include "play/PlayScene.h"

// Starts the game straight on the board, as `--play` does, and waits until the board can
// move. The play controller, or nullptr when play never began within `maxFrames`.
inline PlayScene* StartInPlay(app::TestHost& host, int maxFrames = 240)
{
    host.Settings().Set("START_SCENE", "PlayScene");
    host.Load("Startup");
    PlayScene* play = nullptr;
    const bool playing = host.StepUntil(
        [&] {
            play = host.Find<PlayScene>();
            return play && play->PlayState() == CustomEnum::PlayState::PLAY;
        },
        maxFrames);
    return playing ? play : nullptr;
}

// The frames of the beat between entering GAMEOVER and the game over sequence at 60 fps,
// with one to spare: a test that ends a game steps them before it looks for the screen.
inline constexpr int GAME_OVER_BEAT_FRAMES = int(PlayScene::GAME_OVER_BEAT * 60 + 0.5f) + 1;
