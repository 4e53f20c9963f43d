/*
 * Runs a burst on a pool of child objects. Play seeds the generator if needed, recalls the
 * previous burst, fills the pool and launches particles; each Update then ages and moves the live
 * ones through Advance. Place copies a particle's simulated state onto its object. The alive count
 * must match the alive flags, because Advance does nothing once it is zero.
 */
#include "engine/ParticleBurst.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPixelsPerUnit = 100;
constexpr float kDegToRad = 3.14159265f / 180.0f;

Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

// Our own mapping from the generator's bits: the standard distributions differ between
// library implementations, and bursts must repeat on every platform.
float ParticleBurst::Random01()
{
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is
    // 16777215/16777216.
    return float(m_random() >> 8) * (1.0f / 16777216.0f);
}

void ParticleBurst::Grow(size_t needed)
{
    Scene* scene = Object().GetScene();
    // Without a scene the pool stays as it is, which is why Play also bounds its loop by the
    // pool's size.
    if (!scene)
        return;
    const bool screen = Object().IsRect();
    while (m_pool.size() < needed) {
        Particle p;
        const std::string name = "Particle" + std::to_string(m_pool.size());
        if (screen) {
            p.object = &scene->CreateUI(name, &Object());
            p.image = &p.object->Add<Image>();
        } else {
            p.object = &scene->CreateObject(name, &Object());
            p.renderer = &p.object->Add<SpriteRenderer>();
        }
        p.object->SetActive(false);
        m_pool.push_back(p);
    }
}

void ParticleBurst::Play()
{
    // A changed seed starts its sequence over, so a configured burst is reproducible.
    if (!m_seeded || m_seededWith != seed) {
        // While the seed is unchanged the sequence runs on, so a second Play differs from the
        // first.
        m_random.seed(seed);
        m_seededWith = seed;
        m_seeded = true;
    }
    Stop();
    const size_t n = size_t(std::max(count, 0));
    Grow(n);
    const float life = std::max(lifetime, 0.0f);
    for (size_t i = 0; i < n && i < m_pool.size(); ++i) {
        Particle& p = m_pool[i];
        // Half the spread lies on each side: direction 90 with spread 60 gives 60 to 120 degrees.
        // Angle, speed, spin and life are drawn in this order; reordering them changes what a seed
        // produces.
        const float angle = (direction + spread * (Random01() - 0.5f)) * kDegToRad;
        const float speed = Range(speedMin, speedMax);
        p.position = {0, 0};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.rotation = 0;
        p.spin = Range(spinMin, spinMax);
        p.age = 0;
        // Lifetime 0.8 with lifetimeRandom 0.5 gives lives between 0.4 and 0.8 seconds. A particle
        // without life is skipped only after its draws, and stays hidden and uncounted.
        p.life = life * (1 - std::clamp(lifetimeRandom, 0.0f, 1.0f) * Random01());
        if (p.life <= 0)
            continue;
        p.alive = true;
        ++m_alive;
        p.object->SetActive(true);
        Place(p);
    }
}

void ParticleBurst::Stop()
{
    for (Particle& p : m_pool) {
        if (p.alive)
            p.object->SetActive(false);
        p.alive = false;
    }
    m_alive = 0;
}

void ParticleBurst::Update()
{
    const Time& time = GetEngine().GetTime();
    Advance(unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleBurst::Advance(float seconds)
{
    // The negated test turns away NaN as well as zero and negative steps.
    if (m_alive == 0 || !(seconds > 0))
        return;
    for (Particle& p : m_pool) {
        if (!p.alive)
            continue;
        p.age += seconds;
        if (p.age >= p.life) {
            p.alive = false;
            --m_alive;
            p.object->SetActive(false);
            continue;
        }
        // Velocity changes before position: from 150 upwards, gravity 100 and a 0.1 s step give
        // 140, so y rises by 14.
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        Place(p);
    }
}

void ParticleBurst::Place(Particle& p)
{
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    const float scale = startScale + (endScale - startScale) * t;
    const Color colour = Mix(startColor, endColor, t);
    GameObject& o = *p.object;
    o.localScale = {scale, scale, 1};
    o.localRotation = p.rotation;
    Sprite shown = sprite;
    // One positive component is enough to replace both dimensions of the sprite's size.
    if (size.x > 0 || size.y > 0)
        shown.size = size;
    if (p.image) {
        // Equal anchors at the emitter's pivot make `size` the full pixel size and let the
        // position count from that pivot.
        o.rect.anchorMin = o.rect.anchorMax = Object().rect.pivot;
        o.rect.pivot = {0.5f, 0.5f};
        o.rect.size = shown.size;
        o.rect.anchoredPosition = p.position;
        p.image->sprite = shown;
        p.image->color = colour;
    } else {
        o.localPosition = {p.position.x / kPixelsPerUnit, p.position.y / kPixelsPerUnit, 0};
        p.renderer->sprite = shown;
        p.renderer->color = colour;
        p.renderer->sortingOrder = sortingOrder;
    }
}

} // namespace engine
