/*
 * Drives the mascot through the running play scene: its costumes, its skill button, the popup that
 * asks before a skill is used, tile selection and the effects that follow. The fixture writes the
 * costume marks into the save, loads the scene and then borrows pointers to the live objects, so a
 * test must call Start before it touches any of them. Tests act by swipes, named button presses or
 * direct calls, step the host frame by frame, and read the result from the objects, the sound list
 * or the state dump. The last test needs no scene and checks the clip files behind those
 * animations.
 */
#include "app/Dump.h"
#include "GridLines.h"
#include "TestHost.h"
#include "board/BoardEnum.h"
#include "core/GameDataKey.h"
#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "core/TitleScene.h"
#include "core/SoundPlayer.h"
#include "engine/Button.h"
#include "engine/ClipAnimation.h"
#include "engine/ClipData.h"
#include "engine/ClipLibrary.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/Scene.h"
#include "online/SocialManager.h"
#include "platform/Settings.h"
#include "play/Block.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/LandPobbi.h"
#include "progression/ProgressionEnum.h"
#include "progression/UseItemPopup.h"
#include "progression/UseSkillAnim.h"
#include "ui/GameOverUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using CustomEnum::PlayState;
using CustomEnum::PobbiAnimState;
using CustomEnum::PobbiSkill;
using CustomEnum::PobbiType;
using Grid = BlockManager::ValueGrid;

namespace {

// The real play scene, in PLAY, wearing `costume` as a save would say.
class Mascot : public ::testing::Test {
protected:
    // Goes through the Startup scene first because Wear needs the GameManager to exist before it
    // can write the save. The helpers that use ASSERT return void, as gtest requires of any
    // function holding a fatal assertion.
    void Start(PobbiType costume)
    {
        host.Settings().Set("START_SCENE", "PlayScene");
        host.Load("Startup");
        ASSERT_TRUE(host.StepUntil([&] { return Playing(); }, 240));
        Wear(costume);
    }
    // Saves `costume` as the one worn and starts the play scene again, as a new run would.
    void Wear(PobbiType costume)
    {
        gm = host.Find<GameManager>();
        ASSERT_TRUE(gm);
        // The slot whose index equals the costume's value gets "2" and the others "1", so exactly
        // one is marked worn. The marks must be written before the load below, since the scene
        // picks its costume from them as it starts.
        for (int i = 0; i < 4; ++i)
            gm->SetData(CustomEnum::Offset(CustomEnum::GameDataKey::POBBI_ITEM_0, i), i == int(costume) ? "2" : "1");
        host.Load("PlayScene");
        ASSERT_TRUE(host.StepUntil([&] { return Playing(); }, 240));
        // These are looked up again after each load because the scene's objects are new. The
        // GameManager was found before the load and is still used afterwards, so it has to outlive
        // a scene change.
        pobbi = host.Find<LandPobbi>();
        board = host.Find<BlockManager>();
        popup = pobbi ? pobbi->GetParts().useItemPopup : nullptr; // hidden, so not found by type
        ASSERT_TRUE(pobbi && board && popup);
    }
    // Also refreshes `play`, so waiting on this predicate leaves the pointer on the scene just
    // loaded. A test that loads the scene itself without waiting on it must not use `play`
    // afterwards.
    bool Playing()
    {
        play = host.Find<PlayScene>();
        return play && play->PlayState() == PlayState::PLAY;
    }
    // Counts over the player's whole recent list, not since the last call, so the tests expect
    // running totals: 1 after the first appearance, 2 after the next.
    int Sounds(const std::string& name) const
    {
        const auto& recent = gm->GetParts().soundPlayer->RecentSounds();
        return int(std::count(recent.begin(), recent.end(), name));
    }
    bool ButtonShown() const { return pobbi->IsSkillBtnShown(); }
    std::string ButtonClip() const { return pobbi->GetParts().skillBtnAnim->CurrentClip(); }
    // Two tiles that merge into `value` on a left swipe, in the top row.
    void Merge(int value)
    {
        // Merge(1024) puts 512, 512 in the top row, which the left swipe joins into one 1024. The
        // board is replaced on each call, so repeated merges start from the same position whatever
        // came before.
        board->SetBoard({{{value / 2, value / 2, 0, 0}, {0, 0, 0, 2}, {0, 0, 0, 0}, {4, 0, 0, 0}}});
        ASSERT_TRUE(board->CompareBlock(CustomEnum::BlockMoveDir::LEFT));
        host.Step();
    }
    // The map is stored by rows, so y is the first index. An empty cell gives null.
    Block* At(int x, int y) const { return board->BlockMap()[size_t(y)][size_t(x)]; }

    // The host owns the running game. The pointers below are borrowed from it and are null until
    // Start has run.
    app::TestHost host;
    GameManager* gm = nullptr;
    PlayScene* play = nullptr;
    LandPobbi* pobbi = nullptr;
    BlockManager* board = nullptr;
    UseItemPopup* popup = nullptr;
};

// Each row is a full expectation for one costume, and the scene is reloaded for each, so no state
// carries over from the row before. The first costume has an empty button clip, which stands for a
// costume that can show no button.
TEST_F(Mascot, EachCostumeHasItsLookColourSkillAndButton)
{
    struct Case {
        PobbiType costume;
        PobbiSkill skill;
        const char* colour;
        const char* body;
        const char* idle;
        const char* apear; // "" for no button
    };
    const Case cases[] = {
        {PobbiType::POBBI_S01, PobbiSkill::NONE, "D2F7AF", "pobbi/body_s01.svg", "s01_01idle", ""},
        {PobbiType::POBBI_S02, PobbiSkill::REMOVE, "F7FAB8", "pobbi/body_s02.svg", "s02_01idle", "01_hammer_apear"},
        {PobbiType::POBBI_S03, PobbiSkill::UNDO, "D3F8F6", "pobbi/body_s03.svg", "s03_01idle", "02_undo_apear"},
        {PobbiType::POBBI_S04, PobbiSkill::DOUBLE, "CCFAD7", "pobbi/body_s04.svg", "s04_01idle", "03_double_apear"},
    };
    Start(PobbiType::POBBI_S01);
    std::set<std::string> hats;
    for (const Case& c : cases) {
        SCOPED_TRACE(CustomEnum::Name(c.costume));
        Wear(c.costume);
        EXPECT_EQ(pobbi->GetPobbiType(), c.costume);
        EXPECT_EQ(pobbi->SkillType(), c.skill);
        EXPECT_EQ(host.Engine().ActiveScene()->camera.background, GameManager::HexToColor(c.colour));
        EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), c.idle);
        EXPECT_EQ(pobbi->GetParts().landPobbiAnim->PartSprite("body"), c.body);
        // A set drops duplicates, so its size reaches 4 only if no two costumes share a hat
        // sprite.
        hats.insert(pobbi->GetParts().landPobbiAnim->PartSprite("hat"));

        EXPECT_FALSE(pobbi->IsSkillBtnShown()) << "hidden when the scene starts";
        pobbi->ShowSkillBtn(true);
        // Tests the first character of the name: an empty string starts with its terminator, so
        // the expected value is false and ShowSkillBtn(true) must have no visible effect.
        EXPECT_EQ(pobbi->IsSkillBtnShown(), *c.apear != 0);
        if (*c.apear) {
            EXPECT_EQ(pobbi->GetParts().skillBtnAnim->CurrentClip(), c.apear);
            host.Step(40);
            // Derives the idle clip from the appearance clip by swapping the five letters of
            // "apear": "01_hammer_apear" becomes "01_hammer_idle". The two names must therefore
            // differ in that part alone.
            const std::string idle = std::string(c.apear).replace(std::string(c.apear).find("apear"), 5, "idle");
            EXPECT_EQ(pobbi->GetParts().skillBtnAnim->CurrentClip(), idle) << "the appearance settles into the idle";
        }
    }
    EXPECT_EQ(hats.size(), 4u) << "every costume wears its own hat";
}

// No slot holds exactly "2" here: one is not a number and the rest are "0". The mascot must then
// fall back to the first costume instead of failing or showing nothing.
TEST_F(Mascot, ASaveWithNoCostumeWornShowsTheFirst)
{
    Start(PobbiType::POBBI_S01);
    for (int i = 0; i < 4; ++i)
        gm->SetData(CustomEnum::Offset(CustomEnum::GameDataKey::POBBI_ITEM_0, i), i == 0 ? "garbage" : "0");
    host.Load("PlayScene");
    host.Step(2);
    pobbi = host.Find<LandPobbi>();
    EXPECT_EQ(pobbi->GetPobbiType(), PobbiType::POBBI_S01);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), "s01_01idle");
}

TEST_F(Mascot, SeveralCostumesMarkedWornWearTheTitlesChoiceAndTheMarksStay)
{
    // The last slot holding exactly "2" wins. In the third row slots 1 and 3 are marked, so slot 3
    // gives POBBI_S04. In the fourth, "5000000000" is too large for a 32-bit integer and does not
    // count as a mark, so slot 2 gives POBBI_S03.
    const struct {
        const char* stored[4];
        PobbiType worn;
    } cases[] = {
        {{"2", "2", "2", "2"}, PobbiType::POBBI_S04},
        {{"2", "2", "1", "0"}, PobbiType::POBBI_S02},
        {{"1", "2", "0", "2"}, PobbiType::POBBI_S04},
        {{"0", "2", "2", "5000000000"}, PobbiType::POBBI_S03},
    };
    Start(PobbiType::POBBI_S01);
    for (const auto& c : cases) {
        SCOPED_TRACE(CustomEnum::Name(c.worn));
        for (int i = 0; i < 4; ++i)
            gm->SetData(CustomEnum::Offset(CustomEnum::GameDataKey::POBBI_ITEM_0, i), c.stored[i]);
        host.Load("PlayScene");
        host.Step(2);
        pobbi = host.Find<LandPobbi>();
        ASSERT_NE(pobbi, nullptr);
        EXPECT_EQ(pobbi->GetPobbiType(), c.worn);
        // The title scene and the mascot must agree on the worn costume, so both are asked about
        // the same marks.
        EXPECT_EQ(TitleScene::WornCostume(*gm), int(c.worn));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(gm->GetData(CustomEnum::Offset(CustomEnum::GameDataKey::POBBI_ITEM_0, i)), c.stored[i])
                << "wearing one stores nothing, costume " << i;
    }
}

// Runs as one long game, so order matters: the sound totals build up, and each costume change
// starts from the button the previous merge left showing.
TEST_F(Mascot, SkillButtonComesOncePerThousandTwentyFourAndGoesOnCostumeChangeAndNewGame)
{
    Start(PobbiType::POBBI_S02);
    Merge(1024);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Sounds("ITEM_APPEAR"), 1);
    Merge(1024);
    EXPECT_EQ(Sounds("ITEM_APPEAR"), 1) << "a second 1024 while it is up changes nothing";
    EXPECT_EQ(ButtonClip(), "01_hammer_apear") << "and does not restart its appearance";

    pobbi->DisableSkillBtn(); // the skill was spent
    Merge(1024);
    EXPECT_TRUE(ButtonShown()) << "the next 1024 brings it back";
    EXPECT_EQ(Sounds("ITEM_APPEAR"), 2);

    // Changing costume must take down the button that is up, since it belongs to the old costume's
    // skill. It must also put the mascot back to idle in the new costume's own clip.
    pobbi->SetPobbiType(PobbiType::POBBI_S04); // chosen in the shop mid-game
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(pobbi->LandPobbiState(), PobbiAnimState::IDLE);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), "s04_01idle");
    Merge(1024);
    EXPECT_EQ(ButtonClip(), "03_double_apear") << "the new costume's skill";

    pobbi->SetPobbiType(PobbiType::POBBI_S01);
    Merge(1024);
    EXPECT_FALSE(ButtonShown()) << "the first costume has no skill";

    pobbi->SetPobbiType(PobbiType::POBBI_S03);
    Merge(1024);
    ASSERT_TRUE(ButtonShown());
    // The restart is reached through a game over, with the button still up from the merge above.
    // It is checked only after both state changes.
    play->SetPlayState(PlayState::GAMEOVER);
    play->SetPlayState(PlayState::RESTART);
    EXPECT_FALSE(ButtonShown()) << "a new game starts without the skill";
}

TEST_F(Mascot, UndoCancelKeepsTheSkillAndConfirmRestoresOnlyAtGo)
{
    Start(PobbiType::POBBI_S03);
    const Grid before = {{{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}}};
    board->SetBoard(before);
    ASSERT_TRUE(board->CompareBlock(CustomEnum::BlockMoveDir::LEFT));
    host.Step();
    // Read back from the board instead of written out by hand, so the later comparisons hold
    // whatever the swipe left there.
    const Grid after = board->Values();
    pobbi->ShowSkillBtn(true);
    host.Step(40);

    ASSERT_TRUE(host.Press("SKILL"));
    EXPECT_EQ(ButtonClip(), "02_undo_touch");
    EXPECT_EQ(Sounds("ITEM_TAP"), 1);
    EXPECT_TRUE(popup->IsOpen());
    // Panel 1 belongs to UNDO. All three are checked because opening one must leave the other two
    // hidden.
    EXPECT_TRUE(popup->GetParts().panelObj[1]->ActiveSelf());
    EXPECT_FALSE(popup->GetParts().panelObj[0]->ActiveSelf());
    EXPECT_FALSE(popup->GetParts().panelObj[2]->ActiveSelf());
    EXPECT_EQ(popup->GetParts().undoAnim->CurrentClip(), "undo");
    host.Step(20);
    EXPECT_TRUE(host.Engine().IsPointerOverUI({320, 560})) << "the popup's dim keeps the board from swipes";

    ASSERT_TRUE(host.Press("NO"));
    host.Step(20);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(ButtonShown()) << "cancel keeps the skill";
    EXPECT_EQ(ButtonClip(), "02_undo_idle");
    // Opening the popup and cancelling it must not touch the board: it still shows the position
    // after the swipe.
    EXPECT_EQ(board->Values(), after);

    ASSERT_TRUE(host.Press("SKILL"));
    host.Step(20);
    ASSERT_TRUE(host.Press("YES"));
    EXPECT_FALSE(ButtonShown()) << "confirming spends the skill at once";
    EXPECT_EQ(Sounds("ITEM_UNDO"), 1);
    EXPECT_EQ(popup->GetParts().undoAnim->CurrentClip(), "item_go");
    // Called directly on the popup, not through a named press. Once YES has been taken the popup
    // plays on towards the undo, and a NO must neither close it nor return the skill.
    popup->OnTouchButton("NO"); // a late press cannot take the answer back
    EXPECT_TRUE(popup->IsOpen());

    // "go" comes 0.75 s into the clip: until then the board is as it was.
    host.Step(40);
    EXPECT_EQ(board->Values(), after);
    EXPECT_TRUE(popup->IsOpen());
    // The frames are 1/60 s long: 40 of them reach about 0.67 s, before the event, and 46 reach
    // about 0.77 s, just past it.
    host.Step(6);
    EXPECT_FALSE(popup->IsOpen()) << "hidden at once at \"go\", without the slide";
    // The board is compared one frame after the popup has gone.
    host.Step();
    EXPECT_EQ(board->Values(), before);
    EXPECT_TRUE(popup->GetParts().undoParticle->IsPlaying());
}

// A doubled 512 becomes 1024, the same value that brings the button up when it comes from a merge.
// Here it must not, or using the skill would hand it straight back.
TEST_F(Mascot, DoubleOfA512HidesTheButtonItsOwn1024DoesNotBringItBack)
{
    Start(PobbiType::POBBI_S04);
    board->SetBoard({{{512, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 8192, 0}, {0, 0, 0, 2}}});
    pobbi->ShowSkillBtn(true);
    ASSERT_TRUE(host.Press("SKILL"));
    EXPECT_EQ(pobbi->DumpState()["selection"], "DOUBLE");
    EXPECT_TRUE(ButtonShown()) << "the button stays up while a tile is chosen";
    // The 8192 is offered no select button, so DOUBLE cannot be used on it, while the 512 can be
    // clicked below.
    EXPECT_FALSE(At(2, 2)->GetParts().selectBtnObj->ActiveSelf());

    At(0, 0)->GetParts().selectBtnObj->Get<engine::Button>()->Click();
    // No frame is stepped between the click and this check: the value changes within the click
    // itself, and the effect only plays over it.
    EXPECT_EQ(At(0, 0)->BlockNum(), 1024);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Sounds("ITEM_APPEAR"), 1) << "only the first showing";
    EXPECT_EQ(Sounds("ITEM_DOUBLE"), 1);
    EXPECT_EQ(pobbi->DumpState()["selection"], "NONE");
    auto* effect = host.Find<UseSkillAnim>();
    EXPECT_TRUE(effect->GetParts().doubleAnim->Object().ActiveSelf());
    EXPECT_EQ(effect->GetParts().doubleAnim->CurrentClip(), "item_go");
    // The effect sits over the tile it was played for.
    const engine::Vec2 tile = At(0, 0)->Object().ScreenPivot();
    const engine::Vec2 fx = effect->Object().ScreenPivot();
    EXPECT_NEAR(fx.x, tile.x, 0.5f);
    EXPECT_NEAR(fx.y, tile.y, 0.5f);
    // One second is enough for the effect to run out and switch its object off.
    host.Step(60);
    EXPECT_FALSE(effect->GetParts().doubleAnim->Object().ActiveSelf()) << "the effect hides itself when done";
}

TEST_F(Mascot, RemoveCancelKeepsTheSkillAndATileTakesIt)
{
    Start(PobbiType::POBBI_S02);
    board->SetBoard({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}});
    pobbi->ShowSkillBtn(true);
    ASSERT_TRUE(host.Press("SKILL"));
    EXPECT_EQ(pobbi->DumpState()["selection"], "REMOVE");
    // Leaving selection without picking a tile ends the selection but not the skill, so the button
    // returns to its idle clip and can be pressed again below.
    ASSERT_TRUE(host.Press("SKILL_CLOSE"));
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(ButtonClip(), "01_hammer_idle");
    EXPECT_EQ(pobbi->DumpState()["selection"], "NONE");

    ASSERT_TRUE(host.Press("SKILL"));
    // The pointer is kept because the tile object outlives its removal: the block leaves the map
    // and is switched off, so it can still be read afterwards.
    Block* tile = At(1, 2);
    tile->GetParts().selectBtnObj->Get<engine::Button>()->Click();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Sounds("ITEM_REMOVE"), 1);
    engine::ClipAnimation& hammer = *host.Find<UseSkillAnim>()->GetParts().removeAnim;
    EXPECT_TRUE(hammer.Object().ActiveSelf());

    // The tile waits for the hammer: still on the board and in the dump, and no swipe starts.
    EXPECT_EQ(At(1, 2), tile);
    // The pair is x then y, so [1, 2] is the 4 in the second column of the third row. While it is
    // set, input is refused, which keeps a swipe from moving the tile the hammer is about to hit.
    EXPECT_EQ(board->DumpState()["removing"], nlohmann::json::array({1, 2}));
    EXPECT_FALSE(board->IsInputAdmitted());
    ASSERT_TRUE(host.StepUntil([&] { return At(1, 2) == nullptr; }, 60));
    // The moment of the blow is read from the clip's own "hit" event, so retiming the animation
    // does not break the test. StepUntil stops on the first frame with the cell empty, so the clip
    // time must lie from the hit to less than 1/60 s after it.
    const auto& events = hammer.Data()->FindClip("item_go")->events;
    const auto hit = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "hit"; });
    ASSERT_NE(hit, events.end());
    EXPECT_GE(hammer.ClipTime(), hit->time) << "not before the blow lands";
    EXPECT_LT(hammer.ClipTime(), hit->time + 1.0f / 60) << "in the frame it lands";
    EXPECT_FALSE(tile->Object().ActiveSelf()) << "pooled";
    // Two tiles were set and one was removed, so the 2 in the corner is what remains.
    EXPECT_EQ(board->MapBlockCount(), 1);
    EXPECT_TRUE(board->DumpState()["removing"].is_null());
    EXPECT_TRUE(board->IsInputAdmitted());
    EXPECT_EQ(play->PlayState(), PlayState::PLAY);
}

// The board a skill leaves behind gets the game-over test a placed tile gets: a game with no
// move left ends, and its score is kept, saved as the best and reported.
TEST_F(Mascot, ASkillThatLeavesNoMoveEndsTheGameWithItsScore)
{
    struct Case {
        const char* name;
        PobbiType costume;
        Grid board;
        int x, y; // the tile picked
        int score; // with 100 made before
    };
    // In the first case the two 2s are the only equal neighbours on a full board. Doubling one
    // gives 4, 2, 8, 16, nothing can merge any more, and the score is 100 + 4 = 104. In the second
    // the board ends up empty, which also leaves nothing to move, and removing scores nothing, so
    // 100 stays.
    const Case cases[] = {
        {"DOUBLE parts the last equal pair", PobbiType::POBBI_S04,
         {{{2, 2, 8, 16}, {32, 64, 128, 256}, {8, 16, 32, 64}, {128, 256, 8, 16}}}, 0, 0, 104},
        {"REMOVE takes the last tile", PobbiType::POBBI_S02, Row(1, {0, 4, 0, 0}), 1, 1, 100},
    };
    Start(PobbiType::POBBI_S01);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(c.costume);
        // Cleared for each case so that its score counts as a new best. Without this the second
        // case's 100 could not replace the 104 saved by the first.
        gm->SetData(CustomEnum::GameDataKey::BEST_SCORE, "0");
        board->SetBoard(c.board);
        play->PlusScore(100);
        pobbi->ShowSkillBtn(true);
        ASSERT_TRUE(host.Press("SKILL"));
        At(c.x, c.y)->GetParts().selectBtnObj->Get<engine::Button>()->Click();
        // The screen is hidden until the game ends, so it has to be searched for among hidden
        // objects as well.
        auto* gameOver = host.Engine().FindIncludingHidden<GameOverUI>();
        ASSERT_TRUE(host.StepUntil([&] { return gameOver->Object().ActiveSelf(); }, 120))
            << "the game over screen opens";
        EXPECT_EQ(play->PlayState(), PlayState::GAMEOVER);
        EXPECT_EQ(play->Score(), c.score);
        EXPECT_EQ(gm->GetData(CustomEnum::GameDataKey::BEST_SCORE), std::to_string(c.score));
        const auto& reported = host.Find<SocialManager>()->ReportedScores();
        ASSERT_FALSE(reported.empty());
        // Only the newest report is compared, so one made by an earlier case does not matter.
        EXPECT_EQ(reported.back(), c.score);
    }
}

TEST_F(Mascot, UndoWithNothingToTakeBackKeepsTheSkillAndSaysWhy)
{
    Start(PobbiType::POBBI_S03); // a new game: no move made yet
    // A new game's tiles are not set by this test, so the starting board is recorded for the
    // comparisons with the board after the refusal and after the real undo.
    const Grid fresh = board->Values();
    ASSERT_FALSE(board->CanUndo());
    pobbi->ShowSkillBtn(true);
    host.Step(40);
    ASSERT_TRUE(host.Press("SKILL"));
    host.Step(20);
    ASSERT_TRUE(host.Press("YES"));
    // UNDO is refused at the moment of confirming: the button stays, no undo sound plays, and a
    // dialog explains why once the popup is gone.
    EXPECT_TRUE(ButtonShown()) << "the skill is kept";
    EXPECT_EQ(ButtonClip(), "02_undo_idle");
    EXPECT_EQ(Sounds("ITEM_UNDO"), 0);
    host.Step(30);
    EXPECT_FALSE(popup->IsOpen());
    const nlohmann::json dialog = host.Find<AlertManager>()->DumpState();
    ASSERT_FALSE(dialog.is_null()) << "the player is told";
    const std::string why = gm->GetLanguageText(CustomEnum::LanguageTextType::UNDO_NONE);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(dialog["message"], why);
    EXPECT_EQ(board->Values(), fresh);
    // The dialog must be dismissed before the second half of the test can go on with the game.
    ASSERT_TRUE(host.Press("OK"));
    host.Step(2);

    // After a move the kept skill takes it back.
    using CustomEnum::BlockMoveDir;
    // LEFT returns false when nothing can move that way, and only then is RIGHT tried. The short
    // circuit means a single move is made, so a single undo leads back to the starting board.
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT) || board->CompareBlock(BlockMoveDir::RIGHT));
    host.Step(10);
    ASSERT_TRUE(host.Press("SKILL"));
    host.Step(20);
    ASSERT_TRUE(host.Press("YES"));
    EXPECT_FALSE(ButtonShown()) << "spent";
    // A full second, which is past the 0.75 s at which the undo takes effect.
    host.Step(60);
    EXPECT_EQ(board->Values(), fresh);
}

// Opens the popup directly for REMOVE. On YES the popup must first finish sliding out, and only
// then does selection begin, so that no tile can be picked from under it.
TEST_F(Mascot, AConfirmedRemoveOrDoubleStartsSelectionWhenThePopupHasClosed)
{
    Start(PobbiType::POBBI_S02);
    board->SetBoard({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}}});
    popup->ShowUseItemPopup(PobbiSkill::REMOVE);
    EXPECT_TRUE(popup->GetParts().panelObj[0]->ActiveSelf());
    host.Step(20);
    popup->OnTouchButton("YES");
    EXPECT_TRUE(board->IsEnableTouch()) << "nothing selects while the popup slides away";
    host.Step(20);
    EXPECT_FALSE(popup->IsOpen());
    // Ordinary touch is switched off while a tile is being selected, so false here means that
    // selection has started.
    EXPECT_FALSE(board->IsEnableTouch());
    EXPECT_TRUE(At(0, 0)->GetParts().selectBtnObj->ActiveSelf());
}

TEST_F(Mascot, FidgetsAfterAWholeNumberOfSecondsFromTenToTwentyNine)
{
    Start(PobbiType::POBBI_S01);
    std::set<int> waits;
    // Entering IDLE draws a new wait each time. With 400 even draws from 20 values, the chance of
    // missing any one of them is about 2 in 100 million, so the exact count below is reliable.
    for (int i = 0; i < 400; ++i) {
        pobbi->SetLandPobbiState(PobbiAnimState::IDLE);
        const float wait = pobbi->RandomActiveTime();
        ASSERT_EQ(wait, float(int(wait)));
        waits.insert(int(wait));
    }
    // The set is sorted, so its first and last entries are the shortest and longest waits seen. 10
    // to 29 with both ends included makes 20 values.
    EXPECT_EQ(*waits.begin(), LandPobbi::FIDGET_MIN_WAIT);
    EXPECT_EQ(*waits.rbegin(), LandPobbi::FIDGET_MAX_WAIT);
    EXPECT_EQ(waits.size(), 20u);

    // Idle until the wait is passed, then one fidget, then idle with a new wait.
    pobbi->SetLandPobbiState(PobbiAnimState::IDLE);
    // Turns the wait into frames: 10 s gives 600. After 599 the mascot must still be idle, and
    // after 601 it must be fidgeting, which leaves one frame of slack on each side for rounding.
    const int frames = int(pobbi->RandomActiveTime() * 60);
    host.Step(frames - 1);
    EXPECT_EQ(pobbi->LandPobbiState(), PobbiAnimState::IDLE);
    host.Step(2);
    const PobbiAnimState fidget = pobbi->LandPobbiState();
    ASSERT_TRUE(fidget == PobbiAnimState::ACTIVE_0 || fidget == PobbiAnimState::ACTIVE_1);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(),
        fidget == PobbiAnimState::ACTIVE_0 ? "s01_02active" : "s01_03active");
    host.Step(120);
    EXPECT_EQ(pobbi->LandPobbiState(), PobbiAnimState::IDLE);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), "s01_01idle");
}

TEST_F(Mascot, FeverDancesBackToIdleTheSadPoseHolds)
{
    Start(PobbiType::POBBI_S03);
    pobbi->SetLandPobbiState(PobbiAnimState::FEVER);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), "s03_05fever");
    // 160 frames, about 2.7 s, cover the whole dance, after which the mascot goes idle by itself.
    host.Step(160);
    EXPECT_EQ(pobbi->LandPobbiState(), PobbiAnimState::IDLE);

    pobbi->SetLandPobbiState(PobbiAnimState::SAD);
    // 40 s against a longest wait of 29 s: if SAD ran the fidget timer, the pose would have
    // changed by now.
    host.Step(60 * 40); // longer than any idle wait
    EXPECT_EQ(pobbi->LandPobbiState(), PobbiAnimState::SAD);
    EXPECT_EQ(pobbi->GetParts().landPobbiAnim->CurrentClip(), "s03_04sad");
}

// Reads the state through the full application dump, not from the mascot alone, so the key names
// under "mascot" are fixed here too. The popup is closed because pressing SKILL with REMOVE goes
// straight to selection.
TEST_F(Mascot, TheDumpShowsCostumeStateButtonSelectionAndPopup)
{
    Start(PobbiType::POBBI_S02);
    pobbi->ShowSkillBtn(true);
    ASSERT_TRUE(host.Press("SKILL"));
    const nlohmann::json mascot = app::BuildDump(host.Engine(), host.Services())["mascot"];
    EXPECT_EQ(mascot["costume"], "POBBI_S02");
    EXPECT_EQ(mascot["skill"], "REMOVE");
    EXPECT_EQ(mascot["state"], "IDLE");
    EXPECT_EQ(mascot["animation"], "s02_01idle");
    EXPECT_EQ(mascot["skillButton"]["shown"], true);
    EXPECT_EQ(mascot["skillButton"]["animation"], "01_hammer_idle") << "selection sets it idling";
    EXPECT_EQ(mascot["selection"], "REMOVE");
    EXPECT_EQ(mascot["popup"]["open"], false);
}

// Every clip the mascot, its button, the popup and the effects can play is in the clip
// files and moves.
TEST(MascotClips, EveryNameTheCodePlaysExistsAndMoves)
{
    app::TestHost host;
    engine::ClipLibrary& clips = *host.Services().anims;
    std::vector<std::pair<std::string, std::string>> played; // file, clip
    // Pairs every costume with every state through the same naming function the mascot exposes, so
    // a new costume or state is covered without editing this test.
    for (const auto& type : CustomEnum::Members<PobbiType>())
        for (const auto& state : CustomEnum::Members<PobbiAnimState>())
            played.emplace_back("pobbi", LandPobbi::ClipName(type.member, state.member));
    for (const char* prefix : {"01_hammer_", "02_undo_", "03_double_"})
        for (const char* suffix : {"apear", "idle", "touch"})
            played.emplace_back("skill_btn", std::string(prefix) + suffix);
    played.emplace_back("undo_fx", "undo");
    played.emplace_back("undo_fx", "item_go");
    played.emplace_back("remove_fx", "item_go");
    played.emplace_back("double_fx", "item_go");

    for (const auto& [file, name] : played) {
        SCOPED_TRACE(file + ": " + name);
        auto data = clips.Get(file);
        ASSERT_TRUE(data);
        const engine::ClipData::Clip* clip = data->FindClip(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length, 0.1f);
        // A clip moves if any later key in a track differs from that track's first key in
        // position, scale or rotation. A track with a single key never counts, and one changing
        // track is enough.
        bool moves = false;
        for (const auto& track : clip->tracks) {
            for (size_t i = 1; i < track.position.size(); ++i)
                moves = moves || track.position[i].value != track.position[0].value;
            for (size_t i = 1; i < track.scale.size(); ++i)
                moves = moves || track.scale[i].value != track.scale[0].value;
            for (size_t i = 1; i < track.rotation.size(); ++i)
                moves = moves || track.rotation[i].value != track.rotation[0].value;
        }
        EXPECT_TRUE(moves);
    }
    // Game logic hangs on these two events: the undo popup closes at "go" and the removed tile
    // leaves the board at "hit". A clip that lost its event would still play, but the skill would
    // not complete.
    const auto* go = clips.Get("undo_fx")->FindClip("item_go");
    ASSERT_TRUE(go);
    EXPECT_TRUE(std::any_of(go->events.begin(), go->events.end(), [](const auto& e) { return e.name == "go"; }));
    const auto* hammer = clips.Get("remove_fx")->FindClip("item_go");
    EXPECT_TRUE(
        std::any_of(hammer->events.begin(), hammer->events.end(), [](const auto& e) { return e.name == "hit"; }))
        << "the REMOVE takes its tile at the blow";
}

} // namespace
