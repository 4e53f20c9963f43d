/*
 * Turns web requests into JSON, one by one into the trace as they finish or as a whole list on
 * demand; both ways share RequestJson, so their fields agree.
 */
#include "app/WebRequestLog.h"

#include "engine/Trace.h"
#include "platform/WebClient.h"

#include <cmath>

namespace app {

nlohmann::json RequestJson(const platform::WebRequest& request)
{
    // Seconds are rounded to milliseconds: 0.12345 becomes 0.123.
    return {{"address", request.Url()},
            {"kind", request.GetKind() == platform::WebRequest::Kind::PICTURE ? "PICTURE" : "DOCUMENT"},
            {"status", request.Status()},
            {"bytes", request.Bytes()},
            {"seconds", std::round(request.Seconds() * 1000.0) / 1000.0},
            {"error", request.Error()}};
}

void TraceRequests(platform::WebClient& client, engine::Trace& trace)
{
    // The listener holds a reference, so the trace must exist whenever the client reports a
    // request.
    client.SetFinishedListener([&trace](const platform::WebRequest& request) {
        if (trace.IsOpen())
            trace.Emit("request", RequestJson(request));
    });
}

nlohmann::json DumpRequests(const platform::WebClient* client)
{
    nlohmann::json list = nlohmann::json::array();
    // No client gives an empty array, not null.
    if (!client)
        return list;
    for (const auto& request : client->Requests()) {
        nlohmann::json entry = RequestJson(*request);
        entry["done"] = request->IsDone();
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace app
