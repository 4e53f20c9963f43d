#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

namespace app {

// Every open screen, for the dump, each as {name, texts, buttons} with its visible texts and
// shown buttons. First comes the scene itself (named after it) with what lies outside the
// other screens; then each shown popup, dialog or full-screen layer that catches presses,
// and each shown home panel, in drawing order: later ones lie on top, and a screen with a
// dim covers every one before it. Screens are found by their shape, so any popup built the
// usual way (a dimmed backdrop or a sliding panel under its root) is listed.
nlohmann::json DumpScreens(const engine::Engine& engine);

} // namespace app
