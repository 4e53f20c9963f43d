#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class GameObject;
class Image;
class SpriteRenderer;

// Throws `count` particles at once from its object (the position of a world object, the
// pivot of a screen-space one). Each flies off in the spread around `direction` at a speed
// from the range, falls with gravity, and grows from startScale to endScale and fades from
// startColor to endColor over its life. Particles are child objects, made on the first Play
// and reused; world particles are sprites (100 pixels to the unit), screen ones images.
// With the same seed and settings, bursts repeat exactly.
class ParticleBurst : public Component {
public:
    int count = 12;
    float lifetime = 0.8f;       // seconds
    float lifetimeRandom = 0;    // 0..1: each life is shortened by up to this fraction
    float speedMin = 150;        // pixels per second
    float speedMax = 300;
    float direction = 90;        // degrees, counter-clockwise from +x; 90 is up
    float spread = 360;          // degrees, the whole cone around `direction`
    float gravity = 0;           // pixels per second², pulling towards -y
    float spinMin = 0;           // degrees per second
    float spinMax = 0;
    float startScale = 1;
    float endScale = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Sprite sprite;
    Vec2 size{24, 24};           // pixels; (0, 0) takes the sprite's size
    int sortingOrder = 0;        // world particles only
    bool unscaledTime = false;
    uint32_t seed = 1;

    // Starts a new burst; particles of a running one are recalled first.
    void Play();
    // Ends the burst at once; its particles disappear.
    void Stop();
    // From Play until the last particle's life ends or Stop.
    bool IsPlaying() const { return m_alive > 0; }
    int AliveCount() const { return m_alive; }
    // Moves the burst on by `seconds` (already scaled); Update calls it.
    void Advance(float seconds);

    void Update() override;

private:
    struct Particle {
        GameObject* object = nullptr;
        Image* image = nullptr;
        SpriteRenderer* renderer = nullptr;
        Vec2 position; // pixels from the emitter
        Vec2 velocity;
        float rotation = 0;
        float spin = 0;
        float age = 0;
        float life = 0;
        bool alive = false;
    };

    float Random01();
    float Range(float a, float b) { return a + (b - a) * Random01(); }
    void Place(Particle& p);
    void Grow(size_t needed);

    std::vector<Particle> m_pool;
    int m_alive = 0;
    std::mt19937 m_random;
    uint32_t m_seededWith = 0;
    bool m_seeded = false;
};

} // namespace engine
