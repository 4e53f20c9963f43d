/*
 * Checks a particle emitter through the child objects it creates: a live particle is an active
 * child, and its position, scale and alpha show how far its life has run. The fixture makes
 * emitters with known count, lifetime and speeds, in the interface or in the world. Tests move
 * time either by calling Advance with seconds or by stepping the engine, then compare the children
 * with values worked out by hand.
 */
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ParticleBurst.h"
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class ParticleBurstTest : public ::testing::Test {
protected:
    // Every engine step lasts a twentieth of a second, so ten steps make half a second.
    ParticleBurstTest() { engine.GetTime().SetFixedStep(1.0f / 20); }

    ParticleBurst& Make(bool screen, uint32_t seed = 7)
    {
        Scene& scene = *engine.ActiveScene();
        // The kind of owner decides the kind of particle: an interface object gets Image children,
        // a world object SpriteRenderer children.
        GameObject& owner = screen ? scene.CreateUI("burst") : scene.CreateObject("burst");
        ParticleBurst& burst = owner.Add<ParticleBurst>();
        burst.count = 10;
        burst.lifetime = 1;
        burst.speedMin = 100;
        burst.speedMax = 200;
        burst.seed = seed;
        return burst;
    }
    // Finished particles stay on as inactive children for reuse, so counting all children would
    // not tell how many are alive.
    static std::vector<GameObject*> Shown(const ParticleBurst& burst)
    {
        std::vector<GameObject*> shown;
        for (auto& child : burst.Object().Children())
            if (child->ActiveSelf())
                shown.push_back(child.get());
        return shown;
    }
    // Pixels from the emitter, for either kind of particle.
    static Vec2 Offset(const GameObject& p)
    {
        // World positions are scaled by 100 pixels a unit, so one set of limits serves both kinds.
        return p.IsRect() ? p.rect.anchoredPosition : Vec2{p.localPosition.x * 100, p.localPosition.y * 100};
    }

    Engine engine;
};

} // namespace

TEST_F(ParticleBurstTest, ParticlesFlyOutShrinkFadeAndEndWithTheirLife)
{
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "world");
        ParticleBurst& burst = Make(screen);
        burst.Play();
        EXPECT_TRUE(burst.IsPlaying());
        ASSERT_EQ(Shown(burst).size(), 10u);

        burst.Advance(0.5f);
        for (GameObject* p : Shown(burst)) {
            // Half a second at 100 to 200 pixels a second gives 50 to 100 pixels, and half of a
            // one-second life leaves scale and alpha at 0.5.
            const float distance = Offset(*p).Length();
            EXPECT_GE(distance, 50 - 1e-3f);
            EXPECT_LE(distance, 100 + 1e-3f);
            EXPECT_NEAR(p->localScale.x, 0.5f, 1e-5f);
            const Color c = screen ? p->Get<Image>()->color : p->Get<SpriteRenderer>()->color;
            EXPECT_NEAR(c.a, 0.5f, 1e-5f);
        }

        burst.Advance(0.5f);
        EXPECT_FALSE(burst.IsPlaying());
        EXPECT_TRUE(Shown(burst).empty());
    }
}

TEST_F(ParticleBurstTest, GravityBendsTheFlightAndFramesDriveIt)
{
    ParticleBurst& burst = Make(false);
    burst.count = 1;
    burst.direction = 0; // straight right
    burst.spread = 0;
    // Equal limits and no spread take chance out of the flight.
    burst.speedMin = burst.speedMax = 100;
    burst.gravity = 400;
    burst.Play();
    for (int i = 0; i < 10; ++i) // half a second of frames
        engine.Step(0);
    const Vec2 at = Offset(*Shown(burst).at(0));
    EXPECT_NEAR(at.x, 50, 1e-2f);
    // Velocity changes before each frame's move: y = -400 * dt² * (1 + 2 + ... + 10).
    EXPECT_NEAR(at.y, -400 * 0.05f * 0.05f * 55, 1e-2f);
}

TEST_F(ParticleBurstTest, StopRecallsAtOnceAndPlayReusesThePool)
{
    ParticleBurst& burst = Make(true);
    burst.Play();
    burst.Advance(0.2f);
    burst.Stop();
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(Shown(burst).empty());
    burst.Play();
    burst.Play(); // restart while running
    EXPECT_EQ(burst.Object().Children().size(), 10u) << "no particle objects beyond the count";
    EXPECT_EQ(Shown(burst).size(), 10u);

    // An empty burst has nothing to wait for, so it must not count as playing.
    burst.count = 0;
    burst.Play();
    EXPECT_FALSE(burst.IsPlaying());

    // Lives of different length end one by one.
    burst.count = 10;
    burst.lifetimeRandom = 0.5f;
    burst.Play();
    // With equal lives of one second all ten would still be alive here.
    burst.Advance(0.75f);
    EXPECT_GT(burst.AliveCount(), 0);
    EXPECT_LT(burst.AliveCount(), 10);
}

TEST_F(ParticleBurstTest, SameSeedGivesTheSameBurst)
{
    ParticleBurst& a = Make(false, 42);
    ParticleBurst& b = Make(false, 42);
    ParticleBurst& c = Make(false, 43);
    for (ParticleBurst* burst : {&a, &b, &c}) {
        burst->Play();
        burst->Advance(0.3f);
    }
    const auto pa = Shown(a), pb = Shown(b), pc = Shown(c);
    ASSERT_EQ(pa.size(), pb.size());
    bool differs = false;
    // Particles are compared by index, and one differing position is enough to tell the seeds
    // apart.
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i]->localPosition, pb[i]->localPosition);
        differs |= !(pa[i]->localPosition == pc[i]->localPosition);
    }
    EXPECT_TRUE(differs) << "another seed, another burst";
}
