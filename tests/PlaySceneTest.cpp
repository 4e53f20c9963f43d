/*
 * Starts the whole game on the board and checks what it does, and in which order, when a game
 * ends, restarts or scores. The fixture puts logging advertising and social services into the
 * persistent scene before Startup loads, and both write to one shared log whose lines also carry a
 * snapshot of the screen. A test ends a game through the board, steps past the beat and compares
 * that log with expected text, so a swapped step shows up even when the end result is the same.
 * The helpers follow pointers that SetUp fills, so they work only once SetUp has reached PLAY.
 */
#include "PlayStart.h"
#include "TestHost.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/AudioClip.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "online/AdMobManager.h"
#include "online/SocialManager.h"
#include "platform/Settings.h"
#include "play/BlockManager.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/LandPobbi.h"
#include "ui/GameOverUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using CustomEnum::GameDataKey;
using CustomEnum::PlayState;

namespace {

// Advertising and game services that write each call, with what the screen showed at that
// moment, into one log: the order of the log is the order of the calls.
struct CallLog {
    std::vector<std::string> lines;
    // Stays empty until SetUp has found the board, the game and the game over screen, because
    // Probe follows those pointers. Calls logged while the game starts therefore carry no
    // snapshot.
    std::function<std::string()> probe;
    // The snapshot is taken inside the logged call, so it shows the screen as the steps before
    // that call left it.
    void Add(const std::string& what) { lines.push_back(what + " | " + (probe ? probe() : "")); }
};

class LoggingAds : public AdMobManager {
public:
    CallLog* log = nullptr;
    void RequestAd(AdType adType) override
    {
        log->Add("ad " + std::string(CustomEnum::Name(adType)));
        // The request still goes on to the base class. ShowInterstitial below does not, so there
        // the log line, the counter and the callback are all that happens.
        AdMobManager::RequestAd(adType);
    }
    // Closes at once, as if the viewer had closed it.
    void ShowInterstitial(std::function<void()> onClosed) override
    {
        log->Add("interstitial");
        ++interstitials;
        // The callback runs inside this call, after the line is logged, so the snapshot comes
        // before whatever the game does once the advertisement is closed. Calling an empty
        // std::function would throw, hence the test.
        if (onClosed)
            onClosed();
    }
    int interstitials = 0;
};

class LoggingSocial : public SocialManager {
public:
    CallLog* log = nullptr;
    void ReportScore(long long score, const std::string& id) override
    {
        log->Add("report " + std::to_string(score) + " to " + id);
    }
    void InitTopPercent(const std::string& id) override { log->Add("top of " + id); }
};

// The whole game started straight on the board, with the advertising and game services
// replaced by logging ones, in PLAY.
class PlayFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both settings are in place before Startup loads. The leaderboard id comes back in the
        // expected log lines as "board-id".
        host.Settings().Set("START_SCENE", "PlayScene");
        host.Settings().Set("LEADERBOARD_STRING", "board-id");
        engine::Scene& keep = host.Engine().PersistentScene();
        host.Engine().BeginBuild();
        // The scene owns the two components; the fixture keeps plain pointers and does not delete
        // them.
        ads = &keep.CreateObject("AdMobManager").Add<LoggingAds>();
        social = &keep.CreateObject("SocialManager").Add<LoggingSocial>();
        host.Engine().EndBuild();
        // Set before the load, since the logging methods follow this pointer without a test and
        // the game may call them while it starts.
        ads->log = social->log = &log;
        host.Load("Startup");
        // The controller is looked up again on each step because it does not exist until its scene
        // is there. The limit of 240 steps turns a start that never reaches PLAY into a failed
        // test instead of an endless loop.
        ASSERT_TRUE(host.StepUntil(
            [&] {
                play = host.Find<PlayScene>();
                return play && play->PlayState() == PlayState::PLAY;
            },
            240));
        game = host.Find<GameManager>();
        board = host.Find<BlockManager>();
        // The screen is hidden until a game ends, so the lookup has to include hidden objects.
        gameOver = host.Engine().FindIncludingHidden<GameOverUI>();
        ASSERT_TRUE(game && board && gameOver);
        // A copy of the current parts is changed in one place and bound again, which keeps the
        // rest of the wiring as the scene made it.
        PlayScene::Parts parts = play->GetParts();
        parts.onScore = [this](int score) { log.Add("score " + std::to_string(score)); };
        play->Bind(parts);
        log.probe = [this] { return Probe(); };
    }

    engine::GameObject& UI(const std::string& name) { return *host.Engine().ActiveScene()->Canvas().FindChild(name); }
    // The first text under the canvas element at `path` ("CoinUI/Best").
    std::string Text(const std::string& path)
    {
        engine::GameObject* o = &host.Engine().ActiveScene()->Canvas();
        // Walks the path one name at a time. For "CoinUI/Best" the first slash is at 6, which
        // gives "CoinUI" and a new start of 7; then no slash is found, the end is clamped to 11,
        // "Best" is taken, and start becomes 12 and ends the loop. A missing element ends it early
        // with a null pointer.
        for (size_t start = 0; o && start <= path.size();) {
            const size_t slash = std::min(path.find('/', start), path.size());
            o = o->FindChild(path.substr(start, slash - start));
            start = slash + 1;
        }
        return o ? o->GetInChildren<engine::Text>()->text : "(no " + path + ")";
    }
    // What a player would see, and what is waiting.
    std::string Probe()
    {
        // The best appears twice on purpose: once as the text on screen and once as the stored
        // value, so a line tells whether a call came before the save, before the text was
        // refreshed, or after both. The shop part is the name of the clip its animation is on.
        return std::string("loading ") + (UI("LoadingUI").ActiveSelf() ? "on" : "off") + ", panel " +
            (UI("PlayUI").ActiveSelf() ? "on" : "off") + ", game over " +
            (gameOver->Object().ActiveSelf() ? "on" : "off") + ", shop " +
            UI("PlayUI").FindChild("SHOP")->GetInChildren<engine::ClipAnimation>()->CurrentClip() + ", " +
            UI("CoinUI").FindChild("Best")->GetInChildren<engine::Text>()->text + ", tiles " +
            std::to_string(board->MapBlockCount()) + ", ads " + std::to_string(game->AdCount()) + ", stored best " +
            game->GetData(GameDataKey::BEST_SCORE);
    }
    // A game that ends with `score` points, through the board's own game-over test.
    void EndGameWith(int score)
    {
        // PlusScore adds, so the difference is passed: with 100 points, a target of 300 adds 200.
        // The log is cleared afterwards so that it holds just what the end of the game writes.
        play->PlusScore(score - play->Score());
        log.lines.clear();
        // One cell is free, at the start of row 0, between an 8 and a 16. No two neighbours are
        // equal, so whether AddBlock puts a 2 or a 4 there, no move is left.
        board->SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
        board->AddBlock();
        host.Step();
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_EQ(play->PlayState(), PlayState::GAMEOVER);
        // The report and the screen come after the beat, so a test that looked for them without
        // these steps would find nothing.
        host.Step(GAME_OVER_BEAT_FRAMES);
    }
    void Restart()
    {
        ASSERT_TRUE(host.Press("RESTART"));
        // The wait has to cover the screen's close slide and the 0.5 s spent in RESTART; 120
        // frames are 2 s.
        ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::PLAY; }, 120));
    }

    app::TestHost host;
    CallLog log;
    LoggingAds* ads = nullptr;
    LoggingSocial* social = nullptr;
    PlayScene* play = nullptr;
    GameManager* game = nullptr;
    BlockManager* board = nullptr;
    GameOverUI* gameOver = nullptr;
};

TEST_F(PlayFlow, EachTransitionRunsItsActionsInOrder)
{
    // Game over: the panel goes first, the score is reported, then the screen opens with
    // the best saved.
    EndGameWith(300);
    // Both bests still read 0 in this line, which shows that the report goes out before the new
    // best is saved.
    EXPECT_EQ(log.lines,
        (std::vector<std::string>{
            "report 300 to board-id | loading off, panel off, game over off, shop off, BEST 0, "
            "tiles 16, ads 0, stored best 0",
        }));
    EXPECT_TRUE(gameOver->Object().ActiveSelf());
    EXPECT_EQ(game->GetData(GameDataKey::BEST_SCORE), "300");
    EXPECT_TRUE(gameOver->IsBest());
    EXPECT_TRUE(UI("GameOverUI").FindChild("Panel")->FindChild("TitleBest")->ActiveSelf());

    // Restart: loading off, score 0, ads and the top scores asked for, the panel shown, the
    // shop signal checked, the score shown, then the best and a new board; PLAY 0.5 s later.
    game->SetData(GameDataKey::LAND_ITEM_16, "200"); // a land is ready to build
    // Turned on here so that "loading off" in the log shows the restart hiding it, not a screen
    // that was never up.
    play->ShowLoadingUI(true);
    log.lines.clear();
    gameOver->OnTouchButton("RESTART");
    ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::RESTART; }, 60))
        << "the end of the screen's close slide restarts";
    // The three requests share one snapshot, so nothing visible changes between them. In the
    // fourth line the panel and the shop signal are on while the text still says BEST 0 and the
    // old 16 tiles are there: those two steps come later.
    const std::string before =
        "loading off, panel off, game over off, shop off, BEST 0, tiles 16, ads 1, stored best 300";
    EXPECT_EQ(log.lines,
        (std::vector<std::string>{
            "ad INTERSTITIAL | " + before,
            "ad REWARD_BASED_VIDEO | " + before,
            "top of board-id | " + before,
            "score 0 | loading off, panel on, game over off, shop on, BEST 0, tiles 16, ads 1, "
            "stored best 300",
        }));
    EXPECT_EQ(Text("CoinUI/Best"), "BEST 300") << "the best is shown after the score";
    EXPECT_EQ(board->MapBlockCount(), 2) << "a new board after the best";
    EXPECT_EQ(play->Score(), 0);

    // Half a second is 30 frames. The checks sit at 29 and 31, which leaves the exact frame open
    // to rounding.
    host.Step(29);
    EXPECT_EQ(play->PlayState(), PlayState::RESTART) << "the board cannot move for 0.5 s";
    host.Step(2);
    EXPECT_EQ(play->PlayState(), PlayState::PLAY);

    // Writing the current state again does nothing at all.
    log.lines.clear();
    play->SetPlayState(PlayState::PLAY);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PlayFlow, TheLostBoardStaysInViewForABeatBeforeTheSequence)
{
    auto& pobbi = *host.Find<LandPobbi>();
    pobbi.SetPobbiType(CustomEnum::PobbiType::POBBI_S02);
    // With the button shown, the press on SKILL during the beat has something it could start.
    pobbi.ShowSkillBtn(true);
    // Packing row 0 left frees (3, 0) between a 16 and an 8: the new 2 or 4 ends the game.
    board->SetBoard({{{0, 8, 2, 16}, {16, 4, 2, 8}, {2, 8, 4, 2}, {4, 2, 8, 4}}});
    const engine::Vec2 rest = board->Object().rect.anchoredPosition;
    log.lines.clear();
    host.Key(engine::Key::Left);
    host.Step();
    ASSERT_EQ(play->PlayState(), PlayState::GAMEOVER) << "the last move's tile ends the game in its frame";
    const BlockManager::ValueGrid lost = board->Values();
    EXPECT_EQ(pobbi.LandPobbiState(), CustomEnum::PobbiAnimState::SAD) << "at once";

    int frames = 0;
    bool shook = false;
    // Counts the frames after the losing one. The limit of 120 ends the loop if the screen never
    // opens, and the count below then fails.
    while (!gameOver->Object().ActiveSelf() && frames < 120) {
        EXPECT_TRUE(log.lines.empty()) << "nothing is reported or shown during the beat";
        // Nothing a player can press then starts a skill or opens a screen over the board.
        EXPECT_FALSE(host.Press("MENU"));
        EXPECT_FALSE(host.Press("SHOP"));
        if (frames == 10) {
            // The button accepts the press, unlike MENU and SHOP, yet no skill may be selected by
            // it.
            EXPECT_TRUE(host.Press("SKILL"));
            EXPECT_EQ(pobbi.DumpState()["selection"], "NONE");
        }
        host.Step();
        ++frames;
        // One frame away from rest is enough and is remembered, because the board is back in place
        // by the end.
        shook = shook || board->Object().rect.anchoredPosition != rest;
    }
    EXPECT_EQ(frames, 48) << "0.8 s at 60 frames a second";
    EXPECT_TRUE(shook) << "the board shakes";
    EXPECT_EQ(board->Object().rect.anchoredPosition, rest) << "and settles where it was";
    EXPECT_EQ(board->Values(), lost);
    EXPECT_TRUE(pobbi.IsSkillBtnShown()) << "the skill was not spent";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].substr(0, 6), "report") << "then the sequence as it always ran";
}

TEST_F(PlayFlow, EveryThirdGameOverShowsAnInterstitialBeforeTheScreen)
{
    struct Case {
        int gameOver;
        bool interstitial;
    };
    // The cases depend on each other: they are four games in one session, and the count of
    // finished games carries over. Scores rise by 100, so each game sets a new best. At the third,
    // both bests in the log still read 200 while the score is 300.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE("game over " + std::to_string(c.gameOver));
        EndGameWith(100 * c.gameOver);
        const std::vector<std::string> interstitial = {
            // The first finished game made the first land ready, so the shop signals it.
            "interstitial | loading off, panel off, game over off, shop on, BEST " +
            std::to_string(100 * (c.gameOver - 1)) + ", tiles 16, ads 0, stored best " +
            std::to_string(100 * (c.gameOver - 1))};
        // The first line is the score report, which is left out here. The comparison relies on
        // that line being there.
        EXPECT_EQ(std::vector<std::string>(log.lines.begin() + 1, log.lines.end()),
            c.interstitial ? interstitial : std::vector<std::string>{})
            << "the best is saved only after the advertisement";
        // The count must still be 1 after the fourth game, which tells "every third" apart from
        // "from the third on".
        EXPECT_EQ(ads->interstitials, c.gameOver >= 3 ? 1 : 0);
        EXPECT_TRUE(gameOver->Object().ActiveSelf()) << "the game over screen opens";
        EXPECT_EQ(game->GetData(GameDataKey::BEST_SCORE), std::to_string(100 * c.gameOver));
        Restart();
    }
}

TEST_F(PlayFlow, AScoreEqualToTheStoredBestIsNoNewBest)
{
    struct Case {
        const char* stored;
        bool isNew;
        const char* after;
    };
    // Stored text is compared as a number: " +150 " counts as 150 and is therefore no new best,
    // and since nothing is saved its spaces and sign stay. Text that is no number, such as "lots",
    // loses to the score.
    const Case cases[] = {
        {"", true, "150"},
        {"149", true, "150"},
        {"150", false, "150"},
        {" +150 ", false, " +150 "},
        {"151", false, "151"},
        {"lots", true, "150"},
    };
    // The score is set once, as saving does not change it; each case replaces only the stored
    // value.
    play->PlusScore(150);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        game->SetData(GameDataKey::BEST_SCORE, c.stored);
        EXPECT_EQ(play->SaveBestScore(), c.isNew);
        EXPECT_EQ(game->GetData(GameDataKey::BEST_SCORE), c.after);
    }
}

TEST_F(PlayFlow, A1024OffersTheSkillAndOtherValuesOnlyScore)
{
    auto& pobbi = *host.Find<LandPobbi>();
    struct Case {
        int value;
        int offers;
    };
    int score = play->Score();
    for (const Case c : {Case{512, 0}, Case{1024, 1}, Case{2048, 0}, Case{4096, 0}, Case{8192, 0}}) {
        SCOPED_TRACE(c.value);
        // The counter runs on through the session, so each case looks at the difference.
        const int calls = pobbi.ShowSkillBtnCalls();
        play->PlusScore(c.value);
        score += c.value;
        EXPECT_EQ(pobbi.ShowSkillBtnCalls() - calls, c.offers);
        if (c.offers) {
            EXPECT_TRUE(pobbi.LastShowSkillBtn());
        }
        EXPECT_EQ(play->Score(), score);
    }
}

TEST_F(PlayFlow, LeavingAGameOverPlaysTheOpeningThenTheMainTheme)
{
    EndGameWith(10);
    // Starts the game over tune explicitly, so that the restart has a known tune to replace.
    game->PlayBGM(CustomEnum::BGM::GAMEOVER, false, 0);
    const engine::AudioClip* opening = game->GetBGMClip(CustomEnum::BGM::OPENING);
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(host.Press("RESTART"));
    ASSERT_TRUE(host.StepUntil([&] { return play->PlayState() == PlayState::RESTART; }, 60));
    EXPECT_EQ(game->DumpState()["music"]["playing"], "OPENING");
    EXPECT_TRUE(game->DumpState()["music"]["delay_pending"]);
    // The length in whole frames, with two frames of margin on either side. A clip of 2 s would
    // give 120: still OPENING after 118 frames, MAIN after 122.
    const int frames = int(opening->Length() * 60);
    host.Step(frames - 2);
    EXPECT_EQ(game->DumpState()["music"]["playing"], "OPENING");
    host.Step(4);
    EXPECT_EQ(game->DumpState()["music"]["playing"], "MAIN");
    EXPECT_FALSE(game->DumpState()["music"]["delay_pending"]);
}

TEST(PlayScene, TileValueIndex)
{
    // For a power of two from 2 to 8192 the index is the exponent less one: 1024 is 2 to the 10th
    // and gives 9. The other values here give 0, the same as the tile 2, so a result of 0 does not
    // prove a valid tile.
    const std::pair<int, int> cases[] = {
        {2, 0}, {4, 1}, {8, 2}, {1024, 9}, {8192, 12}, {3, 0}, {16384, 0}, {0, 0}, {-2, 0}};
    for (auto [value, index] : cases)
        EXPECT_EQ(PlayScene::GetBlockNumIndex(value), index) << value;
}

} // namespace
