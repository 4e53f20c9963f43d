#pragma once

#include "board/Board.h"
#include "board/BoardEnum.h"
#include "board/SeededGame.h"
#include "board/TileSpawn.h"
#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Signal.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"
#include "platform/GameRandom.h"
#include "play/SwipeReader.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FocusNavigator;
class GameObject;
}

class Block;
class CountUI;
class PlayScene;

// The 4 x 4 board in play: which tile sits where, when a new tile comes in, the one-step undo
// snapshot and the board side of the mascot's skills. What a move, a new tile, the game-over
// test and the skills make of the values is Board's; this component holds the tiles that
// show them, animates them as Board says and adds the sounds, the score and the trace. Cells
// are (x, y), x the column from the left and y the row from the top; the board is indexed
// [y][x]; (-1, -1) is no cell.
//
// New and restored tiles are placed at the end of the frame that asked for them. Until then
// their cells are reserved: counted in m_mapBlockCount, never offered for another new tile,
// and treated as free by the game-over test.
//
// A move is effective only when some tile changes cell or merges; a repeat of the last move
// while its slides still run changes nothing and costs nothing.
//
// The undo snapshot belongs to one game: a new board drops it.
//
// A REMOVE takes its tile off when the effect's hammer lands, not at the pick: until then the
// tile stays on the board (and in the dump) and swipes wait. After a placement and after a
// skill, a board with no move left ends the game; so does a board with no tile at all.
//
// The board draws from a random source of its own, split off the game's when the board is
// made: a saved game keeps its state, and a resumed game makes the very tiles it would have
// made, whatever else in the game drew in between. A game a score service issued draws its
// tiles from the service's seed instead (the cells and the values from two streams of it)
// and keeps every effective move and skill, for the result the service replays.
//
// Input: the per-frame update asks the swipe reader for the touch swipe and then the arrow
// keys and WASD, both behind one admission test. Key presses are queued and applied one per
// frame; a frame makes at most one move, so a move never lands in a cell whose new tile is
// still waiting.
class BlockManager : public engine::Component {
public:
    static constexpr int BLOCK_COUNT = Board::CELLS;

    using ValueGrid = Board::Grid; // 0 = empty
    // The undo snapshot: the values before the last effective move.
    using Snapshot = Board::Grid;
    using BlockGrid = std::array<std::array<Block*, Board::WIDTH>, Board::HEIGHT>;

    // The board's own source is seeded from `random`.
    explicit BlockManager(platform::GameRandom& random);

    // A tile selection for a skill begins (true) or ends (false): the mascot's skill button
    // is put away or back.
    engine::Signal<bool> m_onSkillSelect;
    // A skill's effect plays over the tile at this world position. For REMOVE the listener
    // calls the function once, on the frame the blow lands (at once if it has no blow to
    // show); without a listener the tile goes at once.
    engine::Signal<CustomEnum::PobbiSkill, engine::Vec3, std::function<void()>> m_onSkillEffect;
    // An effective move is made, its merges counted and its new tile asked for.
    engine::Signal<> m_onMoved;
    // An effective move or a skill has played out: its new tile is in, a REMOVE's tile is
    // gone, an UNDO's tiles are back. The board, score and counts show its outcome (the game
    // in progress is saved here); a board it left lost goes to GAMEOVER just after.
    engine::Signal<> m_onSettled;

    // What the scene builder wires.
    struct Parts {
        engine::ObjectTemplate blockPf;
        engine::GameObject* useSkillRemoveObj = nullptr;
        engine::GameObject* useSkillDoubleObj = nullptr;
        CountUI* countUI = nullptr;
        engine::GameObject* playUIObj = nullptr;
        engine::GameObject* coinUIObj = nullptr;
        // Hears in every frame the bare board has the arrows, so they move no focus.
        engine::FocusNavigator* focus = nullptr;
        // Asked at each new board: a game a score service has issued (its seed at hand),
        // or nothing for a game of the board's own random source.
        std::function<std::optional<SeededGame>()> issueGame;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // ---- Moves and new tiles ----
    // True when the move was effective. NONE and MAX_COUNT do nothing.
    bool CompareBlock(CustomEnum::BlockMoveDir dir);
    void AddBlock();
    // Places a tile of value num (0: random 2 or 4) in cell at the end of this frame.
    engine::Sequence CAddBlock(engine::Vec2 cell, int num);
    engine::Vec2 CheckEmptyXY();
    // The game-over test: true while some move is still possible.
    bool CheckMoveBlocks() const;
    std::optional<Snapshot> BackUpBlockData() const;

    // ---- Skills ----
    void UseSkill(CustomEnum::PobbiSkill skill);
    void BlocksEnableSkill(CustomEnum::PobbiSkill skill, bool isSkill);
    void RemoveBlock(Block& block);
    engine::Sequence CRemoveBlock(Block* block);
    engine::Sequence CRemoveAllBlock(bool isAddBlock, bool isUndo);
    void ResetMap();
    void SetBlockCount(int blockNum);
    void PlaySkillAnim(CustomEnum::PobbiSkill skillType, Block& block);
    // The last step of a pick, after the selection has ended: the effect, then for DOUBLE the
    // game-over test; a REMOVE's tile goes, and the test runs, when the effect's blow lands.
    void FinishSkill(CustomEnum::PobbiSkill skill, Block& block);
    // An absorbed tile has slid into its partner: back to the pool.
    void OnBlockArrived(Block& block);
    // Sets GAMEOVER when no move is left, or no tile.
    void CheckGameOver();
    // A little shake of the board, for the end of a game.
    void ShakeBoard();
    // The skill button may start a skill: play state PLAY and no REMOVE waiting for its blow.
    bool IsSkillAdmitted() const;
    // An UNDO would bring back a layout (an effective move was made in this game).
    bool CanUndo() const;
    void OnTouchButton(const std::string& name);

    // ---- Input (read by the swipe reader) ----
    void InputTouch();
    // Decides on release, without a threshold; not called by the per-frame update.
    void InputMouse();
    // Arrows and WASD, queued.
    void InputKey();

    // ---- Reading the board ----
    const BlockGrid& BlockMap() const { return m_blockMap; }
    const std::optional<Snapshot>& PrevBlockMap() const { return m_prevBlockMap; }
    int MapBlockCount() const { return m_mapBlockCount; }
    // The tile a REMOVE takes off when its blow lands; nullptr when none waits.
    const Block* Removing() const { return m_removing; }
    bool IsShaking() const { return m_isShaking; }
    // The controller's REDUCE MOTION switch as this frame began: brief tile motions, no shake.
    bool IsReducedMotion() const { return m_reducedMotion; }
    bool IsEnableTouch() const { return m_isEnableTouch; }
    bool IsClickStart() const { return m_swipeReader.IsClickStart(); }
    PlayScene* GetPlayScene() const { return m_playScene; }
    // Where the board's rules draw a new tile's cell and value from.
    const Board::Draw& CellDraw() const { return m_spawn ? m_spawn->CellDraw() : m_randomDraw; }
    const Board::Draw& ValueDraw() const { return m_spawn ? m_spawn->ValueDraw() : m_randomDraw; }
    // The issued game in play with its streams as they stand; nothing for a game of the
    // board's own source.
    std::optional<SeededGame> Seeded() const;
    // A costume change during the game, which the service's replay must know of.
    void RecordWear(CustomEnum::PobbiSkill skill);
    ValueGrid Values() const;
    // Board, undo snapshot, tile count, reserved cells, for the automation dump.
    nlohmann::json DumpState() const;

    // Lays out a whole board at once, tiles at full size, dropping whatever was on it or
    // waiting to be placed (tests, benchmarks, scripted positions). The undo snapshot is
    // kept. Traced as "board" so that a replay shows where a position came from.
    void SetBoard(const ValueGrid& values);
    // Brings a saved game's board back as it was: its tiles at full size, its undo snapshot
    // and the random source's state, so the next tiles are the ones it would have made.
    // False, leaving the board as it is, when that state cannot be restored.
    bool Resume(const ValueGrid& values, const std::optional<Snapshot>& undo, platform::GameRandom::State random,
        const std::optional<SeededGame>& seeded = std::nullopt);
    platform::GameRandom::State RandomState() const { return m_random.GetState(); }
    // Swipes and keys may start or fire: play state PLAY, not selecting a tile, and nothing
    // that takes presses (a dialog, a popup) over the board's centre.
    bool IsInputAdmitted() const;
    // Nothing lies over the board and no tile is being picked, in any play state: the arrows
    // are the board's, whether it moves now or not.
    bool IsBare() const;

    void Started() override;
    void Update() override;

private:
    void MoveFromInput(CustomEnum::BlockMoveDir dir);
    void ShowBanners(CustomEnum::PobbiSkill skill);
    void PlaceBlock(engine::Vec2 cell, int num);
    Block* ObtainBlock();
    void PoolBlock(Block& block);
    void ClearBoard();
    void PlaySound(CustomEnum::Sound sound) const;
    void OnRemoveHit(Block& block, unsigned generation);
    void UpdateShake(float dt);
    void StopShake();
    void LayTiles(const ValueGrid& values);
    // Tells of a move or skill whose tiles have all been placed.
    void SettleIfDone();
    void Record(const GameAction& action);

    // A REMOVE whose blow never came (its effect was cut short) takes its tile after this.
    static constexpr float REMOVE_HIT_LIMIT = 1.0f;
    static constexpr float SHAKE_TIME = 0.45f;
    static constexpr float SHAKE_AMPLITUDE = 12.0f; // design pixels
    static constexpr float SHAKE_CYCLES = 4.0f;

    Parts m_parts;
    std::vector<Block*> m_blockStack; // last in, first out
    BlockGrid m_blockMap{};
    std::optional<Snapshot> m_prevBlockMap;
    PlayScene* m_playScene = nullptr;
    int m_mapBlockCount = 0;
    bool m_isEnableTouch = true;

    platform::GameRandom m_random;
    Board::Draw m_randomDraw;
    // An issued game's id and steps, and its tile streams; none for a local game.
    std::optional<SeededGame> m_seeded;
    std::optional<TileSpawn> m_spawn;
    // An effective move or a skill waits for its tiles before it counts as played out.
    bool m_settlePending = false;
    Board::Reserved m_reserved{};
    // Bumped whenever the board is cleared, so placements asked for before are dropped.
    unsigned m_generation = 0;
    SwipeReader m_swipeReader;
    unsigned long long m_lastMoveFrame = ~0ull;
    // Absorbed tiles still sliding into their partners: off the board, not yet pooled.
    std::vector<Block*> m_leaving;
    Block* m_removing = nullptr;
    float m_removeWait = 0;
    bool m_isShaking = false;
    bool m_reducedMotion = false;
    float m_shakeTime = 0;
    engine::Vec2 m_shakeBase;
    // The blow's callback must not outlive the board.
    engine::Lifetime m_lifetime;
};
