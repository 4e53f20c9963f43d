/*
 * Sends three document requests through the host's web client, two to a local server and one that
 * is refused, then compares the two records kept of them. The trace file lists requests in the
 * order they finished, while the dump lists them in the order they were asked for. The trace must
 * be open before the first request, because the refused one ends before a frame has run.
 */
#include "app/Dump.h"
#include "TestHost.h"
#include "platform/WebClient.h"

#include "LocalWebServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The host's own client is polled each frame and every request it finishes reaches the
// trace as a `request` line and the dump's `requests` with the same fields.
TEST(WebRequestLogTest, FinishedRequestsReachTheTraceAndTheDump)
{
    LocalWebServer server;
    server.Http().Get("/doc", [](const auto&, auto& res) { res.set_content("{}", "application/json"); });
    ASSERT_TRUE(server.Start());

    app::TestHost host;
    const std::string trace =
        (std::filesystem::temp_directory_path() / ("tilehaven-request-trace-" + std::to_string(::getpid()))).string();
    ASSERT_TRUE(host.Engine().GetTrace().Open(trace));
    platform::WebClient* web = host.Services().web;
    ASSERT_TRUE(web);
    const auto good = web->Get(server.Url("/doc"), platform::WebRequest::Kind::DOCUMENT);
    // Asked second but finished first, so the checks below find it at `lines[0]` in the trace and
    // at `requests[1]` in the dump.
    const auto refused = web->Get("http://192.0.2.1/doc", platform::WebRequest::Kind::DOCUMENT);
    const auto running = web->Get(server.Url("/doc"), platform::WebRequest::Kind::DOCUMENT);
    // Frames here take no time, so the server gets real time between them.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline turns a request that never finishes into a failed assertion after ten seconds
    // instead of a hang.
    while (!(good->IsDone() && running->IsDone()) && std::chrono::steady_clock::now() < end) {
        host.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(good->IsDone() && running->IsDone());

    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "request")
            lines.push_back(j);
    }
    // Deleted before the checks, so a failing one below leaves no file behind.
    std::filesystem::remove(trace);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["address"], "http://192.0.2.1/doc") << "refused before any frame";
    EXPECT_EQ(lines[0]["status"], 0);
    EXPECT_NE(lines[0]["error"], "");
    // Two requests share this address and either may finish first; the expected values fit both.
    const nlohmann::json& ok = lines[1]["address"] == good->Url() ? lines[1] : lines[2];
    EXPECT_EQ(ok["status"], 200);
    // The body `{}` is two bytes long.
    EXPECT_EQ(ok["bytes"], 2);
    EXPECT_EQ(ok["error"], "");
    EXPECT_EQ(ok["kind"], "DOCUMENT");
    EXPECT_GE(ok["seconds"].get<double>(), 0.0);

    const nlohmann::json requests = app::BuildDump(host.Engine(), host.Services())["requests"];
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0]["address"], good->Url());
    EXPECT_EQ(requests[0]["status"], 200);
    EXPECT_EQ(requests[0]["done"], true);
    EXPECT_EQ(requests[1]["error"], refused->Error());
}

} // namespace
