/*
 * Writes a look straight into a burst the caller already owns, with its picture taken from
 * UiParts::Sprite. The presets share no state. A field that a preset leaves alone keeps the value
 * the burst had, so a second preset on the same burst would mix the two looks.
 */
#include "scenes/ParticlePresets.h"

#include "engine/ParticleBurst.h"
#include "platform/Services.h"
#include "widgets/UiParts.h"

namespace scenes {

void SparklesPreset(engine::ParticleBurst& burst, const platform::Services& services, int count, uint32_t seed)
{
    burst.count = count;
    burst.lifetime = 0.45f;
    burst.lifetimeRandom = 0.4f;
    burst.speedMin = 90;
    burst.speedMax = 220;
    burst.startScale = 1;
    burst.endScale = 0.2f;
    burst.startColor = engine::Color::FromHex(0xFFF3B0);
    burst.endColor = {1, 0.85f, 0.3f, 0};
    burst.spinMin = -180;
    burst.spinMax = 180;
    burst.sprite = UiParts::Sprite(services, "play/sparkle.svg", {28, 28});
    burst.size = {28, 28};
    burst.seed = seed;
}

void ConfettiPreset(engine::ParticleBurst& burst, const platform::Services& services)
{
    burst.count = 40;
    burst.lifetime = 1.8f;
    burst.lifetimeRandom = 0.3f;
    burst.speedMin = 260;
    burst.speedMax = 620;
    burst.direction = 90;
    burst.spread = 150;
    burst.gravity = 620;
    burst.spinMin = -360;
    burst.spinMax = 360;
    burst.startScale = 1;
    burst.endScale = 0.7f;
    // White with zero alpha; the start colour stays as the burst had it.
    burst.endColor = {1, 1, 1, 0};
    burst.sprite = UiParts::Sprite(services, "play/confetti_0.svg", {22, 22});
    burst.size = {22, 22};
    burst.seed = 2048;
}

void UndoBurstPreset(engine::ParticleBurst& burst, const platform::Services& services)
{
    burst.count = 24;
    burst.lifetime = 0.7f;
    burst.lifetimeRandom = 0.3f;
    burst.speedMin = 250;
    burst.speedMax = 520;
    burst.spinMin = -240;
    burst.spinMax = 240;
    burst.startScale = 1.2f;
    burst.endScale = 0.2f;
    burst.size = {44, 44};
    // Reads the size set just above, so the sprite is asked for at 44 x 44; keep this order.
    burst.sprite = UiParts::Sprite(services, "skill_fx/sparkle.svg", burst.size);
}

} // namespace scenes
