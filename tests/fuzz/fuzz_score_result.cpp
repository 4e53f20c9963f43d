// A result body as the score service reads it: parsed with the service's depth limit, read
// into steps and replayed from a seed taken from the first bytes. Nothing may crash, and a
// replay must never count a score past what the game can hold.

#include "board/GameReplay.h"
#include "scores/GameResult.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint64_t seed = 0;
    for (size_t i = 0; i < size && i < 2; ++i)
        seed = seed << 8 | data[i];
    const std::string body(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(
        body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 4; }, false);
    std::string why;
    const std::optional<scores::GameResult> result = scores::GameResult::Parse(json, 100'000, why);
    if (!result) {
        if (why.empty())
            std::abort();
        return 0;
    }
    GameReplay replay(seed);
    for (const GameAction& a : result->actions)
        if (replay.Apply(a) != GameReplay::Refusal::NONE)
            break;
    if (replay.Score() < 0 || replay.Score() > GameReplay::MAX_SCORE)
        std::abort();
    return 0;
}
