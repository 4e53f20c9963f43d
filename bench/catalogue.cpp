// A cross-promotion catalogue load: the list document and its ten pictures, one picture
// after another as the list builds, from a content server on 127.0.0.1. Cold: the cache
// folder is empty, so each picture is downloaded, decoded, encoded as PNG and written.
// Warm: every picture is read back from the cache through a file:// request. Beside them, a
// bare libcurl fetch of the same eleven files over the same kind of connection, with no
// decoding and no disk.
//
// The web client here is a small blocking libcurl client behind the WebClient interface
// (each transfer finishes inside Get); the game's own client polls its transfers once per
// frame, which adds at most a frame per picture on top of these figures.

#include "online/PictureCache.h"
#include "platform/Picture.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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
        m_server.Get(R"(/pics/game(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            const size_t i = std::stoul(req.matches[1]);
            if (i < m_pictures.size())
                res.set_content(m_pictures[i], "image/png");
            else
                res.status = 404;
        });
        m_server.Get("/cdn/html5-common/ourgames.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_document, "application/json");
        });
        m_server.set_tcp_nodelay(true); // a header and a body written apart must not wait for an ACK
        m_port = m_server.bind_to_any_port("127.0.0.1");
        std::string games;
        for (int i = 0; i <= PICTURES; ++i) // the last entry is never listed
            games += std::string(i ? "," : "") + R"({"name":"Game )" + std::to_string(i) + R"(","imagePath":")" +
                     PictureUrl(i) + R"(","description":"A game of ours.","rewardCoin":"0","landingPageURL":)" +
                     R"("https://games.test/","iosBundleID":"x","aosBundleID":"com.test.game)" + std::to_string(i) +
                     R"("})";
        m_document = R"({"games":[)" + games + "]}";
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentServer()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string DocumentUrl() const { return Base() + "/cdn/html5-common/ourgames.json"; }
    std::string PictureUrl(int i) const { return Base() + "/pics/game" + std::to_string(i) + ".png"; }

private:
    httplib::Server m_server;
    std::vector<std::string> m_pictures;
    std::string m_document;
    int m_port = 0;
    std::thread m_thread;
};

size_t Collect(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One reused easy handle, so the connection stays open between transfers as it would in
// the game's client.
class BlockingCurlClient : public platform::WebClient {
public:
    BlockingCurlClient() : m_curl(curl_easy_init()) {}
    ~BlockingCurlClient() override { curl_easy_cleanup(m_curl); }

    std::shared_ptr<platform::WebRequest> Get(const std::string& url, platform::WebRequest::Kind kind) override
    {
        auto request = std::make_shared<platform::WebRequest>(url, kind);
        std::string body, problem;
        long status = 0;
        if (url.rfind("file://", 0) == 0) {
            std::ifstream in(Unescape(url.substr(7)), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            body = bytes.str();
        } else if (!Fetch(m_curl, url, body, status) || status != 200) {
            request->Fail("HTTP " + std::to_string(status), status);
            return request;
        }
        std::shared_ptr<SDL_Surface> picture;
        if (kind == platform::WebRequest::Kind::PICTURE && !(picture = platform::DecodePicture(body, &problem))) {
            request->Fail(problem, status);
            return request;
        }
        request->Succeed(status, std::move(body), std::move(picture));
        return request;
    }
    std::shared_ptr<platform::WebRequest> Post(const std::string& url, const Form&) override
    {
        return Get(url, platform::WebRequest::Kind::DOCUMENT);
    }
    void Poll() override {}
    const std::vector<std::shared_ptr<platform::WebRequest>>& Requests() const override { return m_none; }

    static bool Fetch(CURL* curl, const std::string& url, std::string& body, long& status)
    {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(curl) != CURLE_OK)
            return false;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return true;
    }

private:
    static std::string Unescape(const std::string& s)
    {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    }

    CURL* m_curl;
    std::vector<std::shared_ptr<platform::WebRequest>> m_none;
};

struct Fixture {
    ContentServer server;
    BlockingCurlClient web;
    std::string dataDir;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "tilehaven-bench-catalogue-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
    }
    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // The list document, then each picture by the cache rule, each after the one before.
    bool LoadCatalogue()
    {
        auto document = web.Get(server.DocumentUrl(), platform::WebRequest::Kind::DOCUMENT);
        if (!document->Error().empty())
            return false;
        const PictureCache cache(&web, dataDir);
        for (int i = 0; i < PICTURES; ++i) {
            const std::string url = server.PictureUrl(i);
            auto fetch = cache.Fetch(PictureCache::OURGAMES_FOLDER, url, url);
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
        long status = 0;
        bool ok = BlockingCurlClient::Fetch(curl, f.server.DocumentUrl(), body, status) && status == 200;
        for (int i = 0; ok && i < PICTURES; ++i) {
            body.clear();
            ok = BlockingCurlClient::Fetch(curl, f.server.PictureUrl(i), body, status) && status == 200;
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
