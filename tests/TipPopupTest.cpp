/*
 * Checks the tip popup twice over: its open and close behaviour in the headless core harness, and
 * its look on a rendered frame. Both halves build the popup between BeginBuild and EndBuild on the
 * active scene, ask it to show, then step whole frames until the slide has ended. The behaviour
 * tests read three things that must agree: whether the root is active, where the sliding panel
 * stands, and which sounds were played.
 */
#include "CoreHarness.h"

#include "engine/Button.h"
#include "widgets/PopupCurve.h"
#include "ui/TipPopup.h"

#include <algorithm>

using coretest::Harness;

namespace {

struct Tip : ::testing::Test {
    void SetUp() override
    {
        gm = &h.Start();
        ASSERT_TRUE(h.RunTo("LogoScene")); // an empty scene that stays
        // Built as a scene builder builds it: inside a build, under the canvas.
        h.engine.BeginBuild();
        tip = &TipPopup::Build(*h.engine.ActiveScene(), nullptr, h.services);
        h.engine.EndBuild();
        // The panel is the object the slide curve sits on, distinct from the tip's root, so the
        // tests can tell the slide's end from the hiding of the whole tip.
        panel = &tip->GetParts().popupCurve->Object();
    }
    bool Shown() const { return tip->Object().ActiveInHierarchy(); }
    // Counts over the player's list of recent sounds, so an expected 1 also rules out a second
    // sound for the same press.
    size_t ButtonSounds() const
    {
        const auto& recent = gm->GetParts().soundPlayer->RecentSounds();
        return size_t(std::count(recent.begin(), recent.end(), "BTN_COMMON"));
    }

    Harness h;
    GameManager* gm = nullptr;
    TipPopup* tip = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(Tip, HiddenAtStartOpensOnAskAndClosesWithItsButton)
{
    h.Step();
    EXPECT_FALSE(Shown()) << "nothing opens the tip by itself";

    tip->ShowTipPopup();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(tip->GetParts().popupCurve->m_isOpen);
    h.Step(18);
    EXPECT_EQ(panel->rect.anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_EQ(h.engine.ShownButtonNames(), (std::vector<std::string>{"CLOSE"}));

    ASSERT_TRUE(h.engine.PressButton("CLOSE"));
    EXPECT_EQ(ButtonSounds(), 1u);
    EXPECT_TRUE(tip->GetParts().popupCurve->m_isClose);
    // Seventeen frames, then one more, pin the close slide to its 18th frame: hiding a frame early
    // or late fails.
    h.Step(17);
    EXPECT_TRUE(Shown());
    h.Step();
    EXPECT_FALSE(Shown()) << "the end of the close slide takes the dimmed root along";
    EXPECT_FALSE(panel->ActiveSelf());

    tip->ShowTipPopup(); // and opens again
    h.Step(18);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(panel->rect.anchoredPosition, (engine::Vec2{0, 0}));
}

TEST_F(Tip, AShowBeforeTheFirstFrameIsKept)
{
    tip->ShowTipPopup();
    h.Step();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel->ActiveInHierarchy());
}

TEST_F(Tip, ItsBackdropCatchesPressesAndOtherNamesOnlyClick)
{
    tip->ShowTipPopup();
    h.Step(18);
    EXPECT_TRUE(h.engine.IsPointerOverUI({20, 20})) << "the dim covers the screen";
    // Called directly, since CLOSE is the sole button shown: a name the tip doesn't act on still
    // clicks but must not start the close slide.
    tip->OnTouchButton("MENU");
    EXPECT_EQ(ButtonSounds(), 1u);
    EXPECT_FALSE(tip->GetParts().popupCurve->m_isClose);
}

} // namespace

#include "LogCapture.h"
#include "TestHost.h"
#include "engine/SdlRenderer.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Drawn over the play screen with the real pictures and fonts: every picture it asks for
// exists, and the open panel covers the middle of the screen with its cream body.
TEST(TipDrawn, ItsPicturesExistAndThePanelIsDrawn)
{
    app::TestHost host({.draw = true});
    host.Settings().Set("START_SCENE", "PlayScene");
    host.Load("PlayScene");
    // Capturing starts before the build, so messages logged while the pictures are loaded are
    // counted too.
    LogCapture log;
    host.Engine().BeginBuild();
    TipPopup& tip = TipPopup::Build(*host.Engine().ActiveScene(), nullptr, host.Services());
    host.Engine().EndBuild();
    EXPECT_EQ(log.Count(".svg"), 0) << (log.lines.empty() ? "" : log.lines.front());
    host.Step();
    tip.ShowTipPopup();
    host.Step(20);
    if (const char* shot = std::getenv("TILEHAVEN_TIP_SHOT"))
        host.SavePng(shot);

    SDL_Surface* frame = host.Renderer()->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    // The frame's own pixel format may vary; RGBA32 puts red, green, blue and alpha in bytes 0 to
    // 3 on either byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    // Design (90, 600) from the top: inside the panel, left of the texts.
    const int x = rgba->w * 90 / 640, y = rgba->h * 600 / 1136;
    // Rows are stepped by pitch, which may exceed width times 4. On a 640 x 1136 frame the sample
    // is pixel (90, 600); other sizes scale it.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    EXPECT_GT(p[0], 220);
    EXPECT_GT(p[1], 210);
    EXPECT_GT(p[2], 190) << "a light panel, not the dimmed play screen";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(frame);
}

} // namespace
