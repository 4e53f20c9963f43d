/*
 * Tests the curl-based web client against a local HTTP server whose routes give good, odd and
 * oversized answers. The client makes progress only when polled, so a test starts requests with
 * Get or Post, polls through Finish or a loop of its own, and then reads the text, picture, status
 * or error. Handlers run beside the test, which is why the flags and counters they share are
 * atomic. Limits come from Short and are tightened per test to bring out a single rule: size,
 * time, decoding per poll, or what is kept afterwards. The fixture stops the server before it
 * deletes the data folder.
 */
#include "platform/CurlWebClient.h"
#include "platform/Picture.h"

#include "LocalWebServer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// 1000 x 1000 pixels at 4 bytes each make 4,000,000 bytes, the unit in which the byte budget test
// counts.
constexpr int ZEROS_SIDE = 1000; // 4 MB decoded

using platform::CurlWebClient;
using platform::WebRequest;
using Kind = platform::WebRequest::Kind;
using namespace std::chrono_literals;

// The sides differ, 6 wide and 4 high, so a picture with width and height swapped would be noticed
// by the checks on w and h.
std::string SmallPng()
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xFF336699u);
    std::string png = platform::EncodePng(s);
    SDL_FreeSurface(s);
    return png;
}

// Compresses the given number of zero bytes in a single call. The output is first sized by
// deflateBound, which guarantees room for that one Z_FINISH pass, and is then cut down to the
// length really written.
std::string Gzip(size_t zeros)
{
    z_stream z{};
    // 15 is the largest window; adding 16 asks zlib for a gzip wrapper instead of its own, to
    // match the Content-Encoding the route declares.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string input(zeros, '\0');
    std::string out(deflateBound(&z, uLong(zeros)), '\0');
    // zlib takes a non-const input pointer unless built otherwise, though deflate doesn't write
    // through it; hence the const_cast.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// 300 kB of numbered lines: a lost, doubled or reordered piece shows. (Served as bytes: the
// test server would gzip text, slowly.)
std::string Counting()
{
    std::string text;
    // The size is tested before each append, so the text ends with a whole line at or just over
    // 300,000 bytes. The same text comes out on each call, which lets a test rebuild it for
    // comparison.
    for (int i = 0; text.size() < 300000; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

// What the server handed to the socket for one endless body, and whether it has stopped.
struct Flood {
    // Added to by the server's handler while the test thread reads it, hence atomic.
    std::atomic<size_t> sent{0};
    std::atomic<bool> over{false};
};

class WebClientTest : public ::testing::Test {
protected:
    static constexpr size_t kGiB = size_t(1) << 30;

    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        m_dataDir = std::filesystem::temp_directory_path() /
            ("tilehaven-web-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dataDir / "ourgames");
        auto& http = m_server.Http();
        http.Get("/doc", [](const auto&, auto& res) { res.set_content("{\"games\":[]}", "application/json"); });
        http.Get("/pic.png", [](const auto&, auto& res) { res.set_content(SmallPng(), "image/png"); });
        // Named and labelled a JPEG, but PNG inside: the bytes decide.
        http.Get("/photo.jpg", [](const auto&, auto& res) { res.set_content(SmallPng(), "image/jpeg"); });
        http.Get("/missing", [](const auto&, auto& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        http.Get("/moved", [](const auto&, auto& res) { res.set_redirect("/doc"); });
        http.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
        // This address lies in a range reserved for documentation, so no real host is meant to
        // answer there.
        http.Get("/out", [](const auto&, auto& res) { res.set_redirect("http://192.0.2.1/doc"); });
        http.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/passwd"); });
        // Announces 1 GiB up front and pours it in pieces. The last callback runs when the server
        // lets go of the response, whether it was completed or broken off, and so marks the end of
        // sending.
        http.Get("/huge-length", [this](const auto&, auto& res) {
            res.set_content_provider(
                kGiB, "application/octet-stream",
                [this](size_t, size_t, httplib::DataSink& sink) { return Pour(m_sized, sink); },
                [this](bool) { m_sized.over = true; });
        });
        // The same flood without a length: the client can find out that it is too large only by
        // counting what arrives.
        http.Get("/huge-chunked", [this](const auto&, auto& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [this](size_t, httplib::DataSink& sink) { return Pour(m_chunked, sink); },
                [this](bool) { m_chunked.over = true; });
        });
        // Compressed before any request: made inside the handler, the seconds it takes on a
        // busy machine (or under the sanitizers) read to the client as a stalled transfer.
        static const std::string bomb = Gzip(size_t(64) << 20);
        http.Get("/bomb", [](const auto&, auto& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/json");
        });
        // Sends one byte and then nothing for up to 100 x 20 ms = 2 s, longer than the 1 s of low
        // speed that Short allows, so the client gives up first. The wait is cut into short sleeps
        // so that TearDown can end it early.
        http.Get("/stall", [this](const auto&, auto& res) {
            res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0)
                    return sink.write("{", 1);
                for (int i = 0; i < 100 && !m_stopping; ++i)
                    std::this_thread::sleep_for(20ms);
                return false;
            });
        });
        http.Get("/giant.png", [](const auto&, auto& res) {
            // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, high byte first,
            // after the 8-byte signature and the header chunk's length and type. Only these are
            // changed, so a tiny body claims a huge picture.
            std::string png = SmallPng();
            png[16] = png[20] = 0;
            png[18] = png[22] = char(0x3E); // 16000 = 0x3E80
            png[19] = png[23] = char(0x80);
            png[17] = png[21] = 0;
            res.set_content(png, "image/png");
        });
        // Zeros compress to almost nothing: a small body that decodes to ZEROS_SIDE squared.
        http.Get(R"(/zeros/(\d+)\.png)", [](const auto&, auto& res) {
            // Encoded once, on the first request, and reused; initialisation of a local static is
            // thread-safe.
            static const std::string zeros = [] {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ZEROS_SIDE, ZEROS_SIDE, 32, SDL_PIXELFORMAT_RGBA32);
                std::string png = platform::EncodePng(s);
                SDL_FreeSurface(s);
                return png;
            }();
            res.set_content(zeros, "image/png");
        });
        http.Get("/counting", [](const auto&, auto& res) { res.set_content(Counting(), "application/octet-stream"); });
        http.Get("/page.html", [](const auto&, auto& res) { res.set_content("<html></html>", "text/html"); });
        // Names the parts in the order they arrive.
        http.Post("/form", [](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
            std::string seen;
            // The first callback runs at the start of each part and the second for its content,
            // which may come in several pieces and is therefore appended. Parts zeta and alpha
            // give "zeta=1;alpha=two words".
            reader(
                [&](const httplib::MultipartFormData& part) {
                    seen += (seen.empty() ? "" : ";") + part.name + "=";
                    return true;
                },
                [&](const char* data, size_t n) {
                    seen.append(data, n);
                    return true;
                });
            res.set_content(seen, "text/plain");
        });
        ASSERT_TRUE(m_server.Start());
    }

    void TearDown() override
    {
        // Raised before Stop, so that handlers still pouring or stalling return and don't hold up
        // the shutdown.
        m_stopping = true;
        m_server.Stop();
        std::filesystem::remove_all(m_dataDir);
    }

    // Writes one 64 KiB piece per call. False ends the response, either because the write failed,
    // as it does once the client has closed the connection, or because the test is being torn
    // down. Only pieces that were written are counted.
    bool Pour(Flood& flood, httplib::DataSink& sink)
    {
        static const std::string chunk(64 * 1024, 'x');
        if (!sink.write(chunk.data(), chunk.size()))
            return false;
        flood.sent += chunk.size();
        return !m_stopping;
    }

    // Limits short enough for a test: a transfer under 64 bytes a second for 1 s counts as
    // stalled. Tests copy the result and change the one option they are about.
    CurlWebClient::Options Short()
    {
        CurlWebClient::Options o;
        o.dataDir = m_dataDir.string();
        o.connectTimeout = 2000ms;
        o.totalTimeout = 20000ms;
        o.lowSpeedBytes = 64;
        o.lowSpeedTime = 1s;
        return o;
    }

    // Polls as the main loop would, until the request ends or `limit` passes.
    static void Finish(CurlWebClient& client, const WebRequest& request, std::chrono::seconds limit = 15s)
    {
        // The deadline keeps a request that never ends from hanging the test. Running into it is
        // not reported here, so callers check the outcome themselves.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
    }

    std::filesystem::path m_dataDir;
    LocalWebServer m_server;
    std::atomic<bool> m_stopping{false};
    Flood m_sized;
    Flood m_chunked;
};

TEST_F(WebClientTest, FetchesDocumentsPicturesAndCachedFiles)
{
    CurlWebClient client(Short());
    int told = 0;
    client.SetFinishedListener([&](const WebRequest& r) {
        ++told;
        EXPECT_TRUE(r.IsDone());
    });

    const auto doc = client.Get(m_server.Url("/doc"), Kind::DOCUMENT);
    const auto moved = client.Get(m_server.Url("/moved"), Kind::DOCUMENT);
    const auto pic = client.Get(m_server.Url("/pic.png"), Kind::PICTURE);
    const auto misnamed = client.Get(m_server.Url("/photo.jpg"), Kind::PICTURE);
    // Get only starts the transfer; even a fast local answer has to wait for a poll, so callers
    // can still set up the request they were given.
    EXPECT_FALSE(doc->IsDone()) << "finished before any poll";
    // Polling drives the whole client, so while the first request is awaited the others move on as
    // well.
    for (const auto& r : {doc, moved, pic, misnamed})
        Finish(client, *r);

    ASSERT_EQ(doc->Error(), "");
    EXPECT_EQ(doc->Status(), 200);
    EXPECT_EQ(doc->Text(), "{\"games\":[]}");
    EXPECT_EQ(doc->Bytes(), doc->Text().size());
    EXPECT_EQ(moved->Error(), "");
    EXPECT_EQ(moved->Text(), "{\"games\":[]}");
    ASSERT_EQ(pic->Error(), "");
    ASSERT_TRUE(pic->Picture());
    EXPECT_EQ(pic->Picture()->w, 6);
    EXPECT_EQ(pic->Picture()->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(misnamed->Error(), "");
    ASSERT_TRUE(misnamed->Picture());
    EXPECT_EQ(misnamed->Picture()->h, 4);

    // The picture cache reads its own files back through file addresses.
    const auto cached = m_dataDir / "ourgames" / "a b.png";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the client opens it.
    std::ofstream(cached, std::ios::binary) << SmallPng();
    // The %20 has to be decoded to reach the file with a space in its name.
    const auto file = client.Get("file://" + (m_dataDir / "ourgames" / "a%20b.png").string(), Kind::PICTURE);
    EXPECT_FALSE(file->IsDone());
    Finish(client, *file);
    ASSERT_EQ(file->Error(), "");
    ASSERT_TRUE(file->Picture());
    EXPECT_EQ(file->Picture()->h, 4);

    // Four web requests and one file make five, each reported exactly once.
    EXPECT_EQ(told, 5);
    EXPECT_EQ(client.Requests().size(), 5u);
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(WebClientTest, PostSendsTheFormInItsOrder)
{
    CurlWebClient client(Short());
    // The names are out of alphabetical order, so a container that sorts them would show. The
    // characters & and = would split a URL-encoded form but must arrive unchanged here.
    const auto r = client.Post(m_server.Url("/form"), {{"zeta", "1"}, {"alpha", "two words"}, {"text", "ü&="}});
    Finish(client, *r);
    ASSERT_EQ(r->Error(), "");
    EXPECT_EQ(r->Text(), "zeta=1;alpha=two words;text=ü&=");
}

// Every way a server or a document's address can try to hurt the game ends in a failed
// request with a reason, quickly, and with a bounded amount held.
TEST_F(WebClientTest, HostileAnswersAndAddressesAreRefused)
{
    struct Case {
        const char* name;
        std::string url;
        Kind kind;
        std::string error; // part of the expected error text
        bool refusedAtOnce; // failed inside Get, before any connection
        // Stays 0 where no HTTP answer was received. A refused redirect keeps the 302 of the
        // answer that asked for it.
        long status = 0;
    };
    const std::string outside = (m_dataDir.parent_path() / "outside.png").string();
    // A real, readable picture, so a refusal can only be due to where it lies and not to a missing
    // or broken file.
    std::ofstream(outside, std::ios::binary) << SmallPng();
    // In the case that escapes with dots, the %2E pairs decode to "..": from ourgames two steps up
    // lead to the parent of the data folder, exactly where outside.png was written. The check must
    // therefore work on the decoded, resolved path.
    const std::vector<Case> cases = {
        {"server error", m_server.Url("/missing"), Kind::DOCUMENT, "server answered 404", false, 404},
        {"huge body with a length", m_server.Url("/huge-length"), Kind::DOCUMENT, "larger than 1 MiB", false, 200},
        {"huge body, chunked", m_server.Url("/huge-chunked"), Kind::PICTURE, "larger than 8 MiB", false, 200},
        {"gzipped bomb", m_server.Url("/bomb"), Kind::DOCUMENT, "larger than 1 MiB", false, 200},
        {"stalled body", m_server.Url("/stall"), Kind::DOCUMENT, "stalled", false, 200},
        {"redirect loop", m_server.Url("/loop"), Kind::DOCUMENT, "more than 3 redirects", false, 302},
        {"redirect to plain http elsewhere", m_server.Url("/out"), Kind::DOCUMENT, "redirect refused", false, 302},
        {"redirect to a file", m_server.Url("/to-file"), Kind::PICTURE, "redirect refused", false, 302},
        {"plain http elsewhere", "http://192.0.2.1/doc", Kind::DOCUMENT, "plain http only", true},
        {"https to a plain http server", "https://127.0.0.1:" + std::to_string(m_server.Port()) + "/doc",
            Kind::DOCUMENT, "secure connection failed", false},
        {"16000 x 16000 PNG", m_server.Url("/giant.png"), Kind::PICTURE, "too large: 16000 x 16000", false, 200},
        {"not a picture", m_server.Url("/page.html"), Kind::PICTURE, "not a PNG or JPEG", false, 200},
        {"file for a document", "file://" + (m_dataDir / "ourgames" / "x.json").string(), Kind::DOCUMENT,
            "only for pictures", true},
        {"file outside the data folder", "file://" + outside, Kind::PICTURE, "outside the data folder", true},
        {"file escaping with ..", "file://" + m_dataDir.string() + "/ourgames/%2E%2E/%2e%2e/outside.png", Kind::PICTURE,
            "outside the data folder", true},
        {"file on another machine", "file://elsewhere/etc/passwd", Kind::PICTURE, "", true},
        {"javascript", "javascript:alert(1)", Kind::DOCUMENT, "", true},
        {"no address", "", Kind::DOCUMENT, "not a web address", true},
    };
    CurlWebClient client(Short());
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases) {
        requests.push_back(client.Get(c.url, c.kind));
        // Read before any poll, so it separates addresses refused inside Get from failures that
        // need a transfer.
        EXPECT_EQ(requests.back()->IsDone(), c.refusedAtOnce) << c.name;
    }
    for (const auto& r : requests)
        Finish(client, *r);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const WebRequest& r = *requests[i];
        ASSERT_TRUE(r.IsDone()) << c.name;
        EXPECT_NE(r.Error(), "") << c.name;
        EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.name << ": got \"" << r.Error() << "\"";
        EXPECT_EQ(r.Status(), c.status) << c.name << ": " << r.Error();
        EXPECT_FALSE(r.Picture()) << c.name;
        // 8 MiB is the larger of the two body limits, the one for pictures; documents stop at 1
        // MiB.
        EXPECT_LE(r.Bytes(), size_t(8) << 20) << c.name;
    }

    // The limit ends the transfer itself: the server's writes fail soon after it, instead of
    // the client reading on and dropping what it reads.
    const auto end = std::chrono::steady_clock::now() + 10s;
    // The server notices the closed connection only at a later write, so its end is awaited
    // instead of checked at once.
    while ((!m_sized.over || !m_chunked.over) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    // 64 MiB leaves ample room for what sockets buffer after the client stops, yet is a sixteenth
    // of the 1 GiB on offer.
    EXPECT_LT(m_sized.sent.load(), size_t(64) << 20);
    EXPECT_LT(m_chunked.sent.load(), size_t(64) << 20);
    EXPECT_TRUE(m_chunked.over) << "the server still sends after the client gave up";
}

// With no time to spare, each poll decodes a single picture: a batch arriving together is
// spread over frames instead of stalling one.
TEST_F(WebClientTest, PicturesArrivingTogetherDecodeOnePerPollOverBudget)
{
    auto options = Short();
    // A budget of zero is used up by the first decode, which leaves the rest of the batch for
    // later polls.
    options.decodeBudget = std::chrono::microseconds(0);
    CurlWebClient client(options);
    int finishedThisPoll = 0;
    int mostInOnePoll = 0;
    client.SetFinishedListener([&](const WebRequest& r) {
        EXPECT_EQ(r.Error(), "");
        // Counts within the current poll, as the loop below resets the number before each one. The
        // maximum over all polls is what the test judges.
        mostInOnePoll = std::max(mostInOnePoll, ++finishedThisPoll);
    });
    std::vector<std::shared_ptr<WebRequest>> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(client.Get(m_server.Url("/pic.png"), Kind::PICTURE));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (client.Running() && std::chrono::steady_clock::now() < end) {
        finishedThisPoll = 0;
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    for (const auto& p : pictures)
        EXPECT_TRUE(p->Picture());
    EXPECT_EQ(mostInOnePoll, 1);
}

// A burst larger than one poll may take is held back by libcurl and handed over on later
// polls, whole and in order.
TEST_F(WebClientTest, ABodyOverThePollAllowanceArrivesWholeOverSeveralPolls)
{
    auto options = Short();
    // 300,000 bytes at 16 KiB a poll take roughly 19 polls. The body stays under the 1 MiB limit
    // for documents, so only the allowance is at work.
    options.pollBytes = 16 * 1024;
    CurlWebClient client(options);
    const auto r = client.Get(m_server.Url("/counting"), Kind::DOCUMENT);
    Finish(client, *r);
    ASSERT_EQ(r->Error(), "");
    EXPECT_EQ(r->Text(), Counting());
}

TEST_F(WebClientTest, OnlyTheNewestFinishedRequestsAreKept)
{
    auto options = Short();
    // The limit counts finished requests only: one running plus two finished gives the three
    // expected below.
    options.keptRequests = 2;
    CurlWebClient client(options);
    const auto running = client.Get(m_server.Url("/doc"), Kind::DOCUMENT);
    // This scheme is refused inside Get, so these three finish in order without a poll, while the
    // first request stays unfinished because nothing polls it.
    for (const char* refused : {"ftp://a/1", "ftp://a/2", "ftp://a/3"})
        client.Get(refused, Kind::DOCUMENT);
    ASSERT_EQ(client.Requests().size(), 3u);
    EXPECT_EQ(client.Requests()[0], running) << "a running request is never let go";
    EXPECT_EQ(client.Requests()[1]->Url(), "ftp://a/2");
    EXPECT_EQ(client.Requests()[2]->Url(), "ftp://a/3");
}

// A picture with a box is shrunk while it is decoded, keeping its shape; the client never
// hands out, or keeps, the picture at the size the server sent.
TEST_F(WebClientTest, APictureWithABoxIsDecodedIntoIt)
{
    struct Case {
        int boxW, boxH;
        int w, h;
    };
    // 0 x 0 means no box. For 1280 x 640 the smaller ratio, 640 / 1000, applies to both sides and
    // gives 640 x 640; for 1 x 500 it is 1 / 1000, giving 1 x 1.
    for (const Case c : {Case{0, 0, ZEROS_SIDE, ZEROS_SIDE}, Case{264, 264, 264, 264}, Case{1280, 640, 640, 640},
             Case{ZEROS_SIDE, ZEROS_SIDE, ZEROS_SIDE, ZEROS_SIDE}, Case{1, 500, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.boxW) + " x " + std::to_string(c.boxH));
        CurlWebClient client(Short());
        const auto r = client.Get(m_server.Url("/zeros/0.png"), Kind::PICTURE);
        // Set after Get and before the first poll, so the box is known by the time the picture is
        // decoded.
        r->FitPictureWithin(c.boxW, c.boxH);
        Finish(client, *r);
        ASSERT_TRUE(r->Picture()) << r->Error();
        EXPECT_EQ(r->Picture()->w, c.w);
        EXPECT_EQ(r->Picture()->h, c.h);
        EXPECT_EQ(platform::PictureBytes(r->Picture().get()), size_t(c.w) * size_t(c.h) * 4);
    }
}

// A list of picture bombs fetched without boxes: the pictures the client keeps for its
// dump stay within their byte budget, the oldest let go first, while one still held by
// its caller is never taken from it.
TEST_F(WebClientTest, KeptPicturesStayWithinTheirByteBudget)
{
    auto options = Short();
    const size_t one = size_t(ZEROS_SIDE) * ZEROS_SIDE * 4;
    // 3.5 pictures, or 14,000,000 bytes: three fit and a fourth, at 16,000,000, does not. The half
    // keeps the limit away from an exact multiple.
    options.keptPictureBytes = 3 * one + one / 2;
    CurlWebClient client(options);
    const auto held = client.Get(m_server.Url("/zeros/0.png"), Kind::PICTURE);
    Finish(client, *held);
    ASSERT_TRUE(held->Picture()) << held->Error();
    std::vector<std::string> urls;
    for (int i = 1; i <= 8; ++i) {
        // The pointer is dropped at the end of each round, leaving the client as the holder,
        // unlike the request in held. Finishing each one before the next starts makes the numbers
        // in the addresses follow their age.
        auto r = client.Get(m_server.Url("/zeros/" + std::to_string(i) + ".png"), Kind::PICTURE);
        Finish(client, *r);
        ASSERT_TRUE(r->Picture()) << r->Error();
    }
    size_t kept = 0;
    std::vector<std::string> withPictures;
    // Adds up what the client's own list still holds, with the same measure of bytes as the
    // budget.
    for (const auto& r : client.Requests())
        if (r->Picture()) {
            kept += platform::PictureBytes(r->Picture().get());
            withPictures.push_back(r->Url());
        }
    EXPECT_LE(kept, options.keptPictureBytes);
    EXPECT_TRUE(held->Picture()) << "a request its caller still holds keeps its picture";
    ASSERT_FALSE(withPictures.empty());
    EXPECT_EQ(withPictures.back(), m_server.Url("/zeros/8.png")) << "the newest picture is kept";
    EXPECT_EQ(std::find(withPictures.begin(), withPictures.end(), m_server.Url("/zeros/1.png")), withPictures.end())
        << "the oldest is let go first";
}

TEST_F(WebClientTest, AllowHttpOpensPlainHttpToOtherHosts)
{
    auto options = Short();
    // Without this option the same address is refused inside Get, as the table of refused
    // addresses above shows.
    options.allowHttp = true;
    // No answer is expected from that address, so a short limit ends the attempt quickly.
    options.connectTimeout = 200ms;
    CurlWebClient client(options);
    const auto r = client.Get("http://192.0.2.1/doc", Kind::DOCUMENT);
    EXPECT_FALSE(r->IsDone()) << r->Error();
    Finish(client, *r);
    // Only that it failed is checked, since the reason may depend on the network the test runs in.
    EXPECT_NE(r->Error(), "");
}

} // namespace
