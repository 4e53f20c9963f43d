#pragma once

#include <cstdint>

namespace engine {
class ParticleBurst;
}
namespace platform {
struct Services;
}

// The play screen's particle bursts, each a look of its own. A preset sets what differs
// from a fresh burst; the builder places the burst and says when it plays.
namespace scenes {

// `count` gold sparkles flying out of one point: where a coin flight starts and lands.
void SparklesPreset(engine::ParticleBurst& burst, const platform::Services& services, int count, uint32_t seed);

// Paper confetti thrown up and raining down when a balloon sets off.
void ConfettiPreset(engine::ParticleBurst& burst, const platform::Services& services);

// The large sparkles of an undo over the board.
void UndoBurstPreset(engine::ParticleBurst& burst, const platform::Services& services);

} // namespace scenes
