/*
 * Gathers the state of the running game into one JSON object and writes it to a file as indented
 * text. BuildDump looks up one component after another in the engine, asks it for its own state
 * and files the answer under a fixed key; where a lookup finds nothing, the key mostly holds null,
 * or an empty array for lists. The two helpers cover the world objects and the saved statistics,
 * which need several reads each. Nothing is kept between calls, so the engine and the services
 * must still be alive when a dump is taken.
 */
#include "app/Dump.h"
#include "app/ScreenDump.h"

#include "app/WebRequestLog.h"
#include "core/AlertManager.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameStatistics.h"
#include "core/SavedGameStore.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FocusNavigator.h"
#include "online/AdMobManager.h"
#include "online/GameBannerPopup.h"
#include "online/OurGamesUI.h"
#include "online/PictureCache.h"
#include "online/SocialManager.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/StatisticsStore.h"
#include "play/BlockManager.h"
#include "play/PlayScene.h"
#include "progression/Coin.h"
#include "progression/CoinBalloon.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"
#include "progression/ShopUI.h"
#include "ui/GameOverUI.h"
#include "ui/ShareUI.h"
#include "ui/StatisticsUI.h"

#include <fstream>

namespace app {

namespace {

// Lands, characters, the balloon and the coins in the air.
void AddWorld(nlohmann::json& dump, engine::Engine& engine)
{
    LandManager* lands = engine.FindFirst<LandManager>();
    // An empty array rather than null, so a reader can loop over lands and characters without a
    // check when there is no manager.
    dump["lands"] = lands ? lands->DumpLands() : nlohmann::json::array();
    dump["characters"] = lands ? lands->DumpCharacters() : nlohmann::json::array();
    // A hidden balloon is no live component, but it has a state to report.
    const CoinBalloon* balloon = engine.FindFirst<PlayScene>() ? engine.FindIncludingHidden<CoinBalloon>() : nullptr;
    // A default-built json value is null, which here means that no play scene or no balloon was
    // found.
    dump["balloon"] = balloon ? balloon->DumpState() : nlohmann::json();
    nlohmann::json flights = nlohmann::json::array();
    for (const Coin* coin : engine.FindAll<Coin>()) {
        // Coins at rest are left out, so the list is empty when nothing is in the air.
        if (!coin->IsMove())
            continue;
        // A coin starts at a point of its land or balloon: name the owner.
        const engine::GameObject* owner = coin->Object().Parent() ? coin->Object().Parent() : &coin->Object();
        // Braces around pairs that start with a string make a JSON object, so each flight becomes
        // one entry with from, coin and time.
        flights.push_back({{"from", owner->Name()}, {"coin", coin->PendingCoin()}, {"time", coin->Timer()}});
    }
    dump["coin_flights"] = flights;
}

// The figures the statistics screen shows, as the store holds them now, and the game in
// progress as last saved.
nlohmann::json DumpStatistics(engine::Engine& engine, const platform::StatisticsStore* store)
{
    // Converts to JSON null, so the key is still there when the service is absent.
    if (!store)
        return nullptr;
    nlohmann::json out = GameStatistics::From(store->Games(), store->Coins()).Json();
    const StatisticsUI* screen = engine.FindFirst<StatisticsUI>();
    // False both when the screen is closed and when it doesn't exist.
    out["open"] = screen && screen->IsOpen();
    const std::optional<platform::GameTally> tally = store->Tally();
    // Null when the store holds no tally, which keeps that case apart from a game with zero moves.
    out["in_progress"] = tally ? nlohmann::json{{"moves", tally->moves}, {"seconds", tally->seconds},
                                     {"coins_earned", tally->coinsEarned}, {"best_tile", tally->bestTile}}
                               : nlohmann::json();
    out["persistent"] = store->IsPersistent();
    out["problem"] = store->Problem();
    return out;
}

} // namespace

// Holds no state of its own: each call reads everything afresh. The statistics, settings and prefs
// pointers may be null and are tested before use.
nlohmann::json BuildDump(engine::Engine& engine, platform::Services& services)
{
    nlohmann::json dump;
    dump["frame"] = engine.GetTime().FrameCount();
    dump["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    dump["buttons"] = engine.ShownButtonNames();

    GameManager* game = engine.FindFirst<GameManager>();
    dump["app"] = game ? game->DumpState() : nlohmann::json();
    AlertManager* alerts = engine.FindFirst<AlertManager>();
    dump["dialog"] = alerts ? alerts->DumpState() : nlohmann::json();
    // Kept in a local because the game-over lookup further down is made only when a play scene
    // exists.
    PlayScene* play = engine.FindFirst<PlayScene>();
    dump["play"] = play ? play->DumpState() : nlohmann::json();
    BlockManager* board = engine.FindFirst<BlockManager>();
    dump["board"] = board ? board->DumpState() : nlohmann::json();
    LandPobbi* mascot = engine.FindFirst<LandPobbi>();
    dump["mascot"] = mascot ? mascot->DumpState() : nlohmann::json();
    AddWorld(dump, engine);
    ShopUI* shop = engine.FindFirst<ShopUI>();
    dump["shop"] = shop ? shop->DumpState() : nlohmann::json();
    dump["screens"] = DumpScreens(engine);
    if (const engine::FocusNavigator* focus = engine.FindFirst<engine::FocusNavigator>()) {
        const engine::Button* focused = focus->Focused();
        // The button is null when the navigator exists but nothing has the focus; the whole entry
        // is null when there is no navigator.
        dump["focus"] = {{"button", focused ? nlohmann::json(focused->ButtonName()) : nlohmann::json()},
            {"ring", focus->Ring() != nullptr}, {"pad_on_buttons", focus->PadMovesFocus()}};
    } else {
        dump["focus"] = nullptr;
    }
    AdMobManager* ads = engine.FindFirst<AdMobManager>();
    dump["ads"] = ads ? ads->DumpState() : nlohmann::json();
    SocialManager* social = engine.FindFirst<SocialManager>();
    dump["social"] = social ? social->DumpState() : nlohmann::json();
    // A hidden screen is no live component, but it has a state to report.
    GameOverUI* gameOver = play ? engine.FindIncludingHidden<GameOverUI>() : nullptr;
    dump["game_over"] = gameOver ? gameOver->DumpState() : nlohmann::json();
    // The share screen is reached through the parts of the game-over screen, so it is null
    // whenever that one is.
    dump["share"] =
        gameOver && gameOver->GetParts().shareUI ? gameOver->GetParts().shareUI->DumpState() : nlohmann::json();

    dump["statistics"] = DumpStatistics(engine, services.statistics);

    // The cross-promotion screen, the title banner and the pictures cached for them.
    OurGamesUI* ourGames = engine.FindFirst<OurGamesUI>();
    dump["our_games"] = ourGames ? ourGames->DumpState() : nlohmann::json();
    GameBannerPopup* gameBanner = engine.FindFirst<GameBannerPopup>();
    dump["game_banner"] = gameBanner ? gameBanner->DumpState() : nlohmann::json();
    dump["picture_cache"] = PictureCache::DumpFiles(services.settings ? services.settings->DataDir() : std::string());

    // One entry for each value, with the copy in memory beside the stored one, so a change not yet
    // saved shows as a difference. A null in stored means the store gave no value. Without a game
    // or its data the array stays empty.
    nlohmann::json data = nlohmann::json::array();
    if (game && game->Data())
        for (const auto& [name, memory, stored] : game->Data()->Snapshot())
            data.push_back({{"key", name}, {"memory", memory}, {"stored", stored ? nlohmann::json(*stored) : nullptr}});
    dump["game_data"] = data;
    // Unlike the other keys, save is left out altogether when there is no preference store.
    if (services.prefs)
        dump["save"] = {{"persistent", services.prefs->IsPersistent()}, {"problem", services.prefs->FailureReason()}};
    // The game in progress as a start would read it now.
    if (SavedGameStore* saved = game ? game->SavedGames() : nullptr) {
        // Read once into a local, so the test and the conversion see the same result.
        const std::optional<SavedGame> stored = saved->Stored();
        dump["saved_game"] = {{"game", stored ? stored->ToJson() : nlohmann::json()},
            {"persistent", saved->Store().IsPersistent()}, {"problem", saved->Store().FailureReason()}};
    } else {
        dump["saved_game"] = nullptr;
    }
    dump["requests"] = DumpRequests(services.web);
    return dump;
}

// Returns false without building the snapshot when the file can't be opened. An existing file is
// emptied on opening.
bool WriteDump(const std::string& file, engine::Engine& engine, platform::Services& services)
{
    std::ofstream out(file, std::ios::trunc);
    if (!out)
        return false;
    // Indents by two spaces and keeps non-ASCII text as UTF-8. The replace handler turns invalid
    // UTF-8 into the replacement character; the default handler would throw and the dump would be
    // lost.
    out << BuildDump(engine, services).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return bool(out);
}

} // namespace app
