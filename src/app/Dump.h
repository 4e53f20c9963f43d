#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Engine;
}
namespace platform {
struct Services;
}

namespace app {

// The snapshot of the whole game that --dump writes at exit.
nlohmann::json BuildDump(engine::Engine& engine, platform::Services& services);
bool WriteDump(const std::string& file, engine::Engine& engine, platform::Services& services);

} // namespace app
