#pragma once

#include <cstdint>

// The save, sound and text keys by name only, for headers that pass them along: a new key
// then recompiles just the files that name one.
namespace CustomEnum {
enum class GameDataKey : int32_t;
enum class Sound : int32_t;
enum class BGM : int32_t;
enum class LanguageTextType : int32_t;
} // namespace CustomEnum
