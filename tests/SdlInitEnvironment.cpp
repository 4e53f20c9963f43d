#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL makes its log lock on first use unless SDL_Init has run, so two threads that log
// first at the same moment (the sound workers and the main thread) can each make one and
// leak the other. The game calls SDL_Init before anything logs; every test process does too.
class SdlInitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SDL_Init(0); }
};

[[maybe_unused]] ::testing::Environment* const kSdlInit = ::testing::AddGlobalTestEnvironment(new SdlInitEnvironment);

} // namespace
