// Ten 512 x 512 pictures from a server on 127.0.0.1: a bare libcurl multi fetch next to the
// game's web client fetching the same (addresses checked, bodies counted, pictures checked and
// decoded), then the client as the main loop drives it: polled every 16.7 ms with ten requests
// running, printing the worst poll and how many frames network work pushed past 16.7 ms.

#include "LocalWebServer.h"
#include "platform/CurlWebClient.h"
#include "platform/Picture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 10;
constexpr int kSide = 512;
constexpr auto kFrame = std::chrono::microseconds(16667);

// Noise compresses badly, so each picture is about as large as a PNG of its size gets.
std::string NoisePng(uint32_t seed)
{
    // The unique_ptr carries SDL_FreeSurface as its deleter, so the surface is released after
    // EncodePng has returned its string.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    // A row is 512 * 4 = 2048 bytes with no padding, so one running index can cross row ends.
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // Unsigned arithmetic wraps, and the odd multiplier gives different seeds different starting
    // states; the + 1 keeps seed 0 from starting at zero.
    uint32_t state = seed * 2654435761u + 1;
    for (int i = 0; i < kSide * kSide; ++i) {
        // A linear congruential step modulo 2^32. Its low bits repeat quickly (the lowest merely
        // alternates), so the next line drops eight of them and sets the top byte to 0xFF. Seed 0
        // starts at state 1, steps to 1015568748 and yields pixel 0xFF3C8859.
        state = state * 1664525u + 1013904223u;
        pixels[i] = (state >> 8) | 0xFF000000u;
    }
    return platform::EncodePng(surface.get());
}

// The route handler captures this, so the object must stay at one address once constructed; the
// static in Server() sees to that.
struct PictureServer {
    PictureServer()
    {
        for (int i = 0; i < kPictures; ++i)
            pictures.push_back(NoisePng(uint32_t(i)));
        // The pattern lets only digits reach stoul, and the modulo wraps the index: /pic/12.png
        // gets picture 2 of ten.
        web.Http().Get(R"(/pic/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(pictures[std::stoul(req.matches[1]) % pictures.size()], "image/png");
        });
        // Started last, when the pictures and the route are in place. The result is kept for main
        // to check, as a constructor returns nothing.
        ok = web.Start();
    }
    // Entry i must address pictures[i]: the bare curl benchmark compares bodies with pictures by
    // index.
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (int i = 0; i < kPictures; ++i)
            urls.push_back(web.Url("/pic/" + std::to_string(i) + ".png"));
        return urls;
    }
    // Counts encoded PNG bytes, what travels over the connection, not decoded pixels.
    size_t TotalBytes() const
    {
        size_t n = 0;
        for (const auto& p : pictures)
            n += p.size();
        return n;
    }
    LocalWebServer web;
    std::vector<std::string> pictures;
    bool ok = false;
};

// Built on the first call, which main makes before running any benchmark, so encoding the noise is
// never timed.
PictureServer& Server()
{
    static PictureServer server;
    return server;
}

// curl may deliver one body in many pieces, hence the append. Returning any count other than the
// one received would make curl abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_BareCurlTenPictures(benchmark::State& state)
{
    PictureServer& server = Server();
    const auto urls = server.Urls();
    // Shared by all iterations: the multi handle owns the connection cache, so later iterations
    // can reuse connections the server keeps open.
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        // Sized up front because curl holds a pointer to each string; growing the vector later
        // would move them.
        std::vector<std::string> bodies(urls.size());
        std::vector<CURL*> easies;
        for (size_t i = 0; i < urls.size(); ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, urls[i].c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[i]);
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        // Starts at 1 so that curl_multi_perform runs at least once. The poll below sleeps until a
        // socket is ready or 100 ms pass, and is skipped once nothing is running.
        int running = 1;
        while (running) {
            curl_multi_perform(multi, &running);
            if (running)
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (CURL* easy : easies) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].size() != server.pictures[i].size())
                state.SkipWithError("a picture came back short");
    }
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(server.TotalBytes()));
}

// Polled without pause, the way a fast frame loop would at its best.
void ClientFetch(benchmark::State& state, platform::WebRequest::Kind kind)
{
    PictureServer& server = Server();
    const auto urls = server.Urls();
    for (auto _ : state) {
        platform::CurlWebClient client({});
        std::vector<std::shared_ptr<platform::WebRequest>> requests;
        for (const auto& url : urls)
            requests.push_back(client.Get(url, kind));
        // No sleep between polls, so the end of the last request is noticed at once, at the price
        // of a busy core.
        while (client.Running())
            client.Poll();
        for (const auto& r : requests)
            if (!r->Error().empty())
                state.SkipWithError(r->Error().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(server.TotalBytes()));
}

void BM_ClientTenPictures(benchmark::State& state)
{
    ClientFetch(state, platform::WebRequest::Kind::PICTURE);
}

// The same bytes as documents: the client's own cost without the decoder's.
void BM_ClientTenBodiesUndecoded(benchmark::State& state)
{
    ClientFetch(state, platform::WebRequest::Kind::DOCUMENT);
}

// Wall time is used because a fetch spends part of its time waiting, which CPU time would leave
// out.
BENCHMARK(BM_BareCurlTenPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientTenPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientTenBodiesUndecoded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame loop's view: ten requests started on one frame, the client polled once a frame,
// frames paced at 60 a second, until every request has finished.
void FrameLoop(platform::WebRequest::Kind kind)
{
    PictureServer& server = Server();
    const auto urls = server.Urls();
    constexpr int kRounds = 20;
    double worst = 0;
    double total = 0;
    long polls = 0;
    long overBudget = 0;
    long frames = 0;
    for (int round = 0; round < kRounds; ++round) {
        platform::CurlWebClient client({});
        for (const auto& url : urls)
            client.Get(url, kind);
        // Deadlines advance by fixed steps from here, so a slow poll is followed by catching up.
        // After a 40 ms first poll the deadlines at 16.7 and 33.3 ms have passed, and the loop
        // next sleeps until 50 ms.
        auto next = Clock::now();
        while (client.Running()) {
            const auto start = Clock::now();
            client.Poll();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            ++polls;
            // The comparison adds 1 or 0. Only the time inside Poll counts, not the sleep.
            overBudget += ms > 16.667;
            ++frames;
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        for (const auto& r : client.Requests())
            if (!r->Error().empty())
                std::printf("request failed: %s\n", r->Error().c_str());
    }
    std::printf("\nFrame loop, %d rounds of %d pictures (%d x %d PNG, %.1f MiB a round) %s, polled every 16.7 ms:\n",
                kRounds, kPictures, kSide, kSide, double(server.TotalBytes()) / (1 << 20),
                kind == platform::WebRequest::Kind::PICTURE ? "fetched and decoded" : "fetched as bodies only");
    std::printf("  frames until all finished: %.1f a round\n", double(frames) / kRounds);
    std::printf("  poll time: mean %.3f ms, worst %.3f ms\n", total / double(polls), worst);
    std::printf("  frames over 16.7 ms from network work: %ld of %ld\n", overBudget, polls);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!Server().ok) {
        std::fprintf(stderr, "bench_web: no port for the local server\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // Called directly, outside the benchmark library, so a benchmark filter on the command line
    // does not skip these two runs.
    FrameLoop(platform::WebRequest::Kind::DOCUMENT);
    FrameLoop(platform::WebRequest::Kind::PICTURE);
    benchmark::Shutdown();
    return 0;
}
