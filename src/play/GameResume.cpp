/*
 * Moves a game between the live objects and the store. Gather reads the board, score, counts,
 * skill button and land progress into one SavedGame, which Save writes out and traces. Resume goes
 * the other way, board first, then counts and lands, and returns the game so that its caller can
 * set the score. The skill and the game-over test have to wait for play to begin, so Resume leaves
 * m_resumed and m_pendingSkill behind for OnPlayBegins, which uses them once.
 */
#include "play/GameResume.h"

#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SavedGameStore.h"
#include "core/TextKey.h"
#include "core/Wallet.h"
#include "engine/Engine.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayScene.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

// Gather and Resume hand the counts over as whole arrays, so both sides need the same length.
static_assert(SavedGame::VALUE_COUNT == CountUI::VALUE_COUNT);
// The land loops here run to LAND_COUNT and pass each land to Wallet, whose price table must have
// as many entries.
static_assert(SavedGame::LAND_COUNT == int(Wallet::SHOP_LAND_PRICE.size()));

namespace {

CustomEnum::GameDataKey LandKey(int land)
{
    return CustomEnum::Offset(CustomEnum::GameDataKey::LAND_ITEM_0, land);
}

// One inner array for each board row, top row first, so a traced board reads as grid[y][x].
nlohmann::json Rows(const Board::Grid& grid)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : grid)
        rows.push_back(row);
    return rows;
}

} // namespace

// A part that isn't wired leaves its fields as SavedGame sets them up.
SavedGame GameResume::Gather() const
{
    SavedGame game;
    if (const BlockManager* board = m_parts.blockManager) {
        game.board = board->Values();
        game.undo = board->PrevBlockMap();
        game.random = board->RandomState();
        game.seeded = board->Seeded();
    }
    if (m_parts.playScene)
        game.score = m_parts.playScene->Score();
    if (m_parts.countUI)
        game.counts = m_parts.countUI->NumCount();
    if (m_parts.shownSkill)
        game.skill = m_parts.shownSkill();
    // The lands' progress is stored apart from the saved game, so a copy goes in with the board it
    // belongs to; SetLandsBack compares the two on resume.
    if (const GameManager* manager = GetEngine().FindFirst<GameManager>())
        for (int land = 0; land < SavedGame::LAND_COUNT; ++land)
            game.lands[size_t(land)] = Wallet::LandProgress(manager->GetData(LandKey(land)), land);
    return game;
}

void GameResume::SetLandsBack(const SavedGame& game)
{
    GameManager* manager = GetEngine().FindFirst<GameManager>();
    if (!manager)
        return;
    // Merges raise a land's progress and building it sets it complete; nothing else moves it
    // (the first land's, made by a finished game, is left alone). Above the game's and not
    // complete, then, is progress from a move that was lost.
    std::vector<std::pair<CustomEnum::GameDataKey, std::string>> back;
    for (int land = 1; land < SavedGame::LAND_COUNT; ++land) {
        const int now = Wallet::LandProgress(manager->GetData(LandKey(land)), land);
        // A land saved at 40 and now at 41 goes back to 40. One that is complete, or no higher
        // than in the saved game, keeps what it has.
        if (now != Config::LAND_COMPLETE_CODE && now > game.lands[size_t(land)])
            back.emplace_back(LandKey(land), std::to_string(game.lands[size_t(land)]));
    }
    if (back.empty())
        return;
    SDL_Log("the lands' progress of %zu tile values is set back to the game as saved: the move that raised it "
            "was lost",
            back.size());
    manager->SetDataTogether(back);
}

void GameResume::Save()
{
    if (!m_parts.store)
        return;
    const SavedGame game = Gather();
    // A failed write shows only as "stored" false in the trace; the next Save gathers the whole
    // game afresh, so it doesn't depend on this one.
    const bool stored = m_parts.store->Save(game);
    // After the commit: a line in the trace is a game on the disk (unless "stored" is false).
    GetEngine().GetTrace().Emit("game_saved", {{"board", Rows(game.board)}, {"score", game.score}, {"stored", stored}});
}

std::optional<SavedGame> GameResume::Resume()
{
    // Cleared before any early return, so that OnPlayBegins can't act on what an earlier resume
    // left behind.
    m_resumed = false;
    m_pendingSkill = CustomEnum::PobbiSkill::NONE;
    if (!m_parts.store || !m_parts.blockManager)
        return std::nullopt;
    SavedGameStore::Loaded loaded = m_parts.store->Load();
    if (loaded.unreadable)
        TellUnreadable();
    if (!loaded.game)
        return std::nullopt;
    const SavedGame& game = *loaded.game;
    // The board comes first because it can refuse, and a refusal leaves it as it was. Counts and
    // lands are still untouched then, so the new game doesn't start with half of the old one.
    if (!m_parts.blockManager->Resume(game.board, game.undo, game.random, game.seeded)) {
        SDL_Log("the saved game's random state cannot be restored: a new game begins");
        return std::nullopt;
    }
    if (m_parts.countUI)
        m_parts.countUI->RestoreCount(game.counts);
    SetLandsBack(game);
    m_resumed = true;
    m_pendingSkill = game.skill;
    // "undo" is null when no effective move had been made, which tells it apart from a snapshot.
    GetEngine().GetTrace().Emit("resume", {{"board", Rows(game.board)},
                                              {"score", game.score},
                                              {"undo", game.undo ? Rows(*game.undo) : nlohmann::json()},
                                              {"counts", game.counts},
                                              {"skill", std::string(CustomEnum::Name(game.skill))}});
    return loaded.game;
}

// Does nothing for a game that wasn't resumed, and nothing on a second call, since the flag drops
// before the work starts.
void GameResume::OnPlayBegins()
{
    if (!m_resumed)
        return;
    m_resumed = false;
    const CustomEnum::PobbiSkill skill = std::exchange(m_pendingSkill, CustomEnum::PobbiSkill::NONE);
    if (skill != CustomEnum::PobbiSkill::NONE && m_parts.offerSkill)
        m_parts.offerSkill(skill);
    // The board announces a settled move, on which the game is saved, before it goes to GAMEOVER.
    // A saved board may therefore have no move left, and this test ends such a game.
    if (m_parts.blockManager)
        m_parts.blockManager->CheckGameOver();
}

// The pending state goes even without a store, so a resume that play never reached can't offer its
// skill in the next game.
void GameResume::Clear()
{
    m_resumed = false;
    m_pendingSkill = CustomEnum::PobbiSkill::NONE;
    if (m_parts.store)
        m_parts.store->Clear();
}

// The log has the details and where the copy is; the player hears the news.
void GameResume::TellUnreadable()
{
    GameManager* game = GetEngine().FindFirst<GameManager>();
    AlertManager* alerts = AlertManager::Instance();
    // The text comes from GameManager and the dialog from AlertManager; if either is absent, no
    // dialog is shown.
    if (game && alerts)
        alerts->ShowDialog("", game->GetLanguageText(CustomEnum::LanguageTextType::GAME_UNREADABLE),
                           AlertManager::AlertType::OK);
}
