#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Trace;
}
namespace platform {
class WebClient;
class WebRequest;
} // namespace platform

namespace app {

// One request as the trace and the dump show it: address, kind, status, bytes, seconds, error.
nlohmann::json RequestJson(const platform::WebRequest& request);
// Every request the client finishes from now on becomes a `request` trace line.
void TraceRequests(platform::WebClient& client, engine::Trace& trace);
// Every request of the run, oldest first, with `done` telling the running ones apart.
nlohmann::json DumpRequests(const platform::WebClient* client);

} // namespace app
