// A cross-promotion catalogue load: the list document and its ten pictures, one picture
// after another as the list builds, from a content server on 127.0.0.1, through the game's
// own web client polled in a tight loop (the game polls once a frame). Cold: the cache
// folder is empty, so each picture is downloaded, decoded, encoded as PNG and written.
// Warm: every picture is read back from the cache through a file:// request. Beside them, a
// bare libcurl fetch of the same eleven files over one reused connection, with no decoding
// and no disk.

#include "LocalWebServer.h"

#include "online/PictureCache.h"
#include "online/PictureFetch.h"
#include "platform/CurlWebClient.h"
#include "platform/Picture.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int PICTURES = 10;
constexpr int PICTURE_SIDE = 160; // the catalogue's picture size

// A picture with some detail, so encoding and decoding do real work.
std::string MakePng(int seed)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_SIDE, PICTURE_SIDE, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < PICTURE_SIDE; ++y)
        for (int x = 0; x < PICTURE_SIDE; ++x) {
            Uint8* p = pixels + y * s->pitch + x * 4;
            p[0] = Uint8(x * 3 + seed * 20);
            p[1] = Uint8(y * 2 + (x ^ y));
            p[2] = Uint8((x * y) >> 4);
            p[3] = 255;
        }
    std::string png = platform::EncodePng(s);
    SDL_FreeSurface(s);
    return png;
}

// The content server: the list document and the pictures it names.
class ContentServer {
public:
    ContentServer()
    {
        for (int i = 0; i < PICTURES; ++i)
            m_pictures.push_back(MakePng(i));
        m_http.Http().Get(R"(/pics/game(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            const size_t i = std::stoul(req.matches[1]);
            if (i < m_pictures.size())
                res.set_content(m_pictures[i], "image/png");
            else
                res.status = 404;
        });
        m_http.Http().Get("/cdn/html5-common/ourgames.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_document, "application/json");
        });
        m_http.Http().set_tcp_nodelay(true); // a header and a body written apart must not wait for an ACK
        m_ok = m_http.Start();
        std::string games;
        for (int i = 0; i <= PICTURES; ++i) // the last entry is never listed
            games += std::string(i ? "," : "") + R"({"name":"Game )" + std::to_string(i) + R"(","imagePath":")" +
                PictureUrl(i) + R"(","description":"A game of ours.","rewardCoin":"0","landingPageURL":)" +
                R"("https://games.test/","iosBundleID":"x","aosBundleID":"com.test.game)" + std::to_string(i) + R"("})";
        m_document = R"({"games":[)" + games + "]}";
    }
    bool Ok() const { return m_ok; }
    std::string DocumentUrl() const { return m_http.Url("/cdn/html5-common/ourgames.json"); }
    std::string PictureUrl(int i) const { return m_http.Url("/pics/game" + std::to_string(i) + ".png"); }

private:
    LocalWebServer m_http;
    std::vector<std::string> m_pictures;
    std::string m_document; // written before any request can come
    bool m_ok = false;
};

size_t Collect(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

bool BareFetch(CURL* curl, const std::string& url, std::string& body)
{
    long status = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl) != CURLE_OK)
        return false;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status == 200;
}

std::string FreshDir()
{
    std::string pattern = (fs::temp_directory_path() / "tilehaven-bench-catalogue-XXXXXX").string();
    return mkdtemp(pattern.data());
}

platform::CurlWebClient::Options ClientOptions(const std::string& dataDir)
{
    platform::CurlWebClient::Options options;
    options.dataDir = dataDir;
    return options;
}

struct Fixture {
    ContentServer server;
    std::string dataDir = FreshDir();
    platform::CurlWebClient web{ClientOptions(dataDir)};

    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // The list document, then each picture by the cache rule, each after the one before.
    bool LoadCatalogue()
    {
        if (!server.Ok())
            return false;
        auto document = web.Get(server.DocumentUrl(), platform::WebRequest::Kind::DOCUMENT);
        while (!document->IsDone())
            web.Poll();
        if (!document->Error().empty())
            return false;
        const PictureCache cache(&web, dataDir);
        for (int i = 0; i < PICTURES; ++i) {
            const std::string url = server.PictureUrl(i);
            auto fetch = cache.Fetch(PictureCache::OURGAMES_FOLDER, url);
            while (!fetch->IsDone())
                web.Poll();
            if (!fetch->Picture())
                return false;
        }
        return true;
    }
    void ClearCache() { fs::remove_all(dataDir + PictureCache::OURGAMES_FOLDER); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void Report(benchmark::State& state)
{
    state.counters["pictures"] = PICTURES;
    state.SetItemsProcessed(state.iterations() * PICTURES);
}

void BM_CatalogueCold(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearCache();
        state.ResumeTiming();
        if (!f.LoadCatalogue()) {
            state.SkipWithError("the catalogue did not load");
            return;
        }
    }
    Report(state);
}
BENCHMARK(BM_CatalogueCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueWarm(benchmark::State& state)
{
    Fixture& f = Shared();
    f.ClearCache();
    if (!f.LoadCatalogue()) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    for (auto _ : state)
        if (!f.LoadCatalogue()) {
            state.SkipWithError("the catalogue did not load");
            return;
        }
    Report(state);
}
BENCHMARK(BM_CatalogueWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same eleven files over one reused connection, bytes only.
void BM_BareCurlFetch(benchmark::State& state)
{
    Fixture& f = Shared();
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        std::string body;
        bool ok = BareFetch(curl, f.server.DocumentUrl(), body);
        for (int i = 0; ok && i < PICTURES; ++i) {
            body.clear();
            ok = BareFetch(curl, f.server.PictureUrl(i), body);
        }
        if (!ok) {
            state.SkipWithError("the bare fetch failed");
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    curl_easy_cleanup(curl);
    Report(state);
}
BENCHMARK(BM_BareCurlFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Picture bombs: memory, not time ----

constexpr int BOMB_ENTRIES = 40;
constexpr int BOMB_SIDE = 4000;    // under the side limit, 64 MB once decoded as RGBA: refused
constexpr int DECODED_SIDE = 3500; // the largest square under the decoded limit: decoded, shrunk
constexpr int ENTRY_BOX = 264;  // an entry's 132-point picture well at 2 pixels a point

// An all-zero RGBA PNG. It is encoded in a child process, so making the bomb never puts its
// decoded pixels in this process and the peak measured afterwards is the game's own.
std::string MakeBombPng(int side)
{
    const std::string path = (fs::temp_directory_path() / ("tilehaven-bomb-" + std::to_string(getpid()) + ".png")).string();
    const pid_t child = fork();
    if (child == 0) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        const std::string png = s ? platform::EncodePng(s) : std::string();
        std::ofstream(path, std::ios::binary).write(png.data(), std::streamsize(png.size()));
        _exit(png.empty() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    fs::remove(path, ec);
    return png;
}

// The most memory the process has held so far, from the kernel's high-water mark.
long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

class BombServer {
public:
    BombServer()
    {
        m_bomb = MakeBombPng(BOMB_SIDE);
        m_decoded = MakeBombPng(DECODED_SIDE);
        m_ordinary = MakePng(0);
        m_http.Http().Get(R"(/bomb/bomb-(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_bomb, "image/png");
        });
        m_http.Http().Get(R"(/decoded/decoded-(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_decoded, "image/png");
        });
        m_http.Http().Get(R"(/plain/plain-(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_ordinary, "image/png");
        });
        m_ok = !m_bomb.empty() && !m_decoded.empty() && m_http.Start();
    }
    bool Ok() const { return m_ok; }
    size_t BombBytes() const { return m_bomb.size(); }
    std::string Url(const std::string& kind, int i) const
    {
        // Names of their own: the cache keeps pictures by name.
        return m_http.Url("/" + kind + "/" + kind + "-" + std::to_string(i) + ".png");
    }

private:
    LocalWebServer m_http;
    std::string m_bomb;
    std::string m_decoded;
    std::string m_ordinary;
    bool m_ok = false;
};

// Fetches a list's pictures the way the cross-promotion screen does, keeping every one
// until the end as the screen's entries hold them. The number of pictures that arrived.
int LoadList(platform::CurlWebClient& web, const std::string& dataDir, const BombServer& server,
    const std::string& kind, std::vector<std::shared_ptr<SDL_Surface>>& kept)
{
    const PictureCache cache(&web, dataDir);
    for (int i = 0; i < BOMB_ENTRIES; ++i) {
        const std::string url = server.Url(kind, i);
        auto fetch = cache.Fetch(PictureCache::OURGAMES_FOLDER, url, ENTRY_BOX, ENTRY_BOX);
        while (!fetch->IsDone())
            web.Poll();
        if (fetch->Picture())
            kept.push_back(fetch->Picture());
    }
    return int(kept.size());
}

// One pass only: the high-water mark never comes down, so the ordinary list is measured
// first and the bomb list's peak is read against it.
void BM_PictureBombPeak(benchmark::State& state)
{
    BombServer server;
    if (!server.Ok()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const std::string dataDir = FreshDir();
    long ordinary = 0, bomb = 0, decoded = 0;
    int bombShown = 0, decodedShown = 0;
    for (auto _ : state) {
        platform::CurlWebClient web{ClientOptions(dataDir)};
        std::vector<std::shared_ptr<SDL_Surface>> kept;
        if (LoadList(web, dataDir, server, "plain", kept) != BOMB_ENTRIES) {
            state.SkipWithError("the ordinary list did not load");
            break;
        }
        ordinary = PeakKilobytes();
        kept.clear();
        bombShown = LoadList(web, dataDir, server, "bomb", kept);
        bomb = PeakKilobytes();
        kept.clear();
        decodedShown = LoadList(web, dataDir, server, "decoded", kept);
        decoded = PeakKilobytes();
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    std::printf("picture bomb: %d entries of a %zu-byte %d x %d PNG (%d decoded); peak %ld MB after an ordinary "
                "list, %ld MB after the bomb list (%+ld MB), %ld MB after %d x %d ones (%d decoded, %+ld MB)\n",
        BOMB_ENTRIES, server.BombBytes(), BOMB_SIDE, BOMB_SIDE, bombShown, ordinary / 1024, bomb / 1024,
        (bomb - ordinary) / 1024, decoded / 1024, DECODED_SIDE, DECODED_SIDE, decodedShown, (decoded - ordinary) / 1024);
    state.counters["ordinary_peak_MB"] = double(ordinary) / 1024;
    state.counters["bomb_peak_MB"] = double(bomb) / 1024;
    state.counters["decoded_bomb_peak_MB"] = double(decoded) / 1024;
}
BENCHMARK(BM_PictureBombPeak)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
