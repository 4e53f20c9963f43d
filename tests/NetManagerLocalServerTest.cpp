// The request gateway against a real HTTP server on 127.0.0.1, serving the sample content
// tree. A small client below does each transfer on a worker thread and finishes it on the
// main loop in Poll, as the game's client does; the test holds slow answers back until the
// game clock says so, so the timings stay exact under the virtual frame clock.

#include "CoreHarness.h"
#include "SampleContent.h"
#include "core/GameEnum.h"
#include "online/ServerConfig.h"

#include "core/AlertManager.h"
#include "online/JsonData.h"
#include "online/NetManager.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The sample tree, a route that answers 500, and a route that answers only when released.
class ContentServer {
public:
    ContentServer()
    {
        m_server.set_mount_point("/", std::string(TILEHAVEN_SOURCE_DIR) + "/content");
        // The catalogue names its pictures on this server's own port.
        m_server.Get("/cdn/html5-common/ourgames.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(samplecontent::Catalogue(Address("/cdn/html5-common/")), "application/json");
        });
        m_server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("down for repairs", "text/plain");
        });
        m_server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_open; });
            res.set_content(R"({"held": true})", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 500 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(2ms);
    }
    ~ContentServer()
    {
        Release();
        m_server.stop();
        m_thread.join();
    }
    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    bool Running() const { return m_port > 0 && m_server.is_running(); }
    // Lets every held answer (and any later one) go.
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_released.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

// GETs on worker threads; results land in their requests only in Poll, on the main loop.
class ThreadedWebClient : public platform::WebClient {
public:
    ~ThreadedWebClient() override
    {
        for (auto& t : m_transfers)
            t->worker.join();
    }

    std::shared_ptr<platform::WebRequest> Get(const std::string& url, platform::WebRequest::Kind kind) override
    {
        auto request = std::make_shared<platform::WebRequest>(url, kind);
        m_all.push_back(request);
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        Transfer* t = transfer.get();
        t->worker = std::thread([t, url] {
            const auto schemeEnd = url.find("//") + 2;
            const auto pathStart = url.find('/', schemeEnd);
            httplib::Client client(url.substr(0, pathStart));
            client.set_read_timeout(30, 0);
            const httplib::Result res = client.Get(url.substr(pathStart).c_str());
            std::lock_guard lock(t->mutex);
            if (!res)
                t->error = "could not connect: " + httplib::to_string(res.error());
            else if (res->status >= 400)
                t->error = "HTTP " + std::to_string(res->status);
            t->status = res ? res->status : 0;
            t->body = res ? res->body : std::string();
            t->finished = true;
        });
        m_transfers.push_back(std::move(transfer));
        return request;
    }
    std::shared_ptr<platform::WebRequest> Post(const std::string& url, const Form&) override
    {
        auto request = std::make_shared<platform::WebRequest>(url, platform::WebRequest::Kind::DOCUMENT);
        request->Fail("this test client only gets");
        m_all.push_back(request);
        return request;
    }
    void Poll() override
    {
        for (auto& t : m_transfers) {
            std::lock_guard lock(t->mutex);
            if (!t->finished || t->request->IsDone())
                continue;
            if (t->error.empty())
                t->request->Succeed(t->status, t->body);
            else
                t->request->Fail(t->error, t->status);
        }
    }
    const std::vector<std::shared_ptr<platform::WebRequest>>& Requests() const override { return m_all; }

    // Waits (in real time) until every transfer started so far has its answer.
    bool WaitForAnswers()
    {
        for (int i = 0; i < 2500; ++i) {
            bool all = true;
            for (auto& t : m_transfers) {
                std::lock_guard lock(t->mutex);
                all = all && t->finished;
            }
            if (all)
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

private:
    struct Transfer {
        std::shared_ptr<platform::WebRequest> request;
        std::thread worker;
        std::mutex mutex;
        bool finished = false;
        long status = 0;
        std::string body, error;
    };
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    std::vector<std::shared_ptr<platform::WebRequest>> m_all;
};

struct ServerRig {
    ServerRig()
    {
        h.settings.Set("SERVER_ADDRESS", server.Address("/cdn/html5-common/"));
        h.services.web = &web;
        h.Start();
    }
    // Held answers go first, so that no worker is left waiting on the server.
    ~ServerRig() { server.Release(); }
    void Step(int frames = 1) { h.Step(frames); }
    template <class F> bool StepFor(double seconds, F done) { return h.StepFor(seconds, done); }
    double Now() const { return h.Now(); }
    int Dialogs() const { return h.Dialogs(); }

    ContentServer server;
    coretest::Harness h;
    ThreadedWebClient web;
};

TEST(NetManagerLocalServer, TheStartUpCheckReadsTheServedCatalogue)
{
    ServerRig rig;
    ASSERT_TRUE(rig.server.Running());
    GameManager* gm = rig.h.engine.FindFirst<GameManager>();
    rig.Step(); // Init asks for the catalogue; nothing is stored yet, so any length is new
    ASSERT_EQ(rig.web.Requests().size(), 1u);
    EXPECT_EQ(rig.web.Requests()[0]->Url(), ServerConfig::OURGAME_ADDRESS(rig.h.settings));
    ASSERT_TRUE(rig.web.WaitForAnswers());
    ASSERT_TRUE(rig.StepFor(2, [&] { return gm->OurGamesState() == CustomEnum::OurGamesState::NEW; }));
    EXPECT_EQ(rig.web.Requests()[0]->Status(), 200);
    EXPECT_EQ(rig.Dialogs(), 0);
}

// The endings of a request as a real server gives them, in game seconds after the Get.
TEST(NetManagerLocalServer, AnswersArriveAtTheWholeSecondPolls)
{
    struct Case {
        const char* name;
        const char* path;
        std::optional<double> releaseAt; // held answers go at this game time; none: never
        bool withErrorFunc;
        const char* ending; // "callback", "error", "dialog"
        double after;
    };
    const double frame = coretest::FRAME;
    const Case cases[] = {
        {"a document of the tree", "/cdn/html5-common/GameBanner.json", std::nullopt, true, "callback", 1 + frame},
        {"answered after 3.5 s", "/held", 3.5, true, "callback", 4 + frame},
        {"never answers", "/held", std::nullopt, true, "dialog", 10},
        {"server error with errorFunc", "/fail", std::nullopt, true, "error", 1 + frame},
        {"server error without errorFunc", "/fail", std::nullopt, false, "dialog", 1 + frame},
        {"no such document", "/cdn/html5-common/none.json", std::nullopt, true, "error", 1 + frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerRig rig;
        rig.Step();
        ASSERT_TRUE(rig.web.WaitForAnswers()) << "the start-up check";
        rig.StepFor(1.1, [] { return false; });

        std::optional<double> callbackAt, errorAt, dialogAt;
        std::string body, errorText;
        const double start = rig.Now();
        NetManager::ErrorFunc onError;
        if (c.withErrorFunc)
            onError = [&](const std::string& e) {
                errorAt = rig.Now();
                errorText = e;
            };
        NetManager::Instance()->Get(
            rig.server.Address(c.path),
            [&](platform::WebRequest& r) {
                callbackAt = rig.Now();
                body = r.Text();
            },
            onError, false);
        bool released = false;
        rig.StepFor(11, [&] {
            const bool held = std::string(c.path) == "/held";
            if (held && c.releaseAt && !released && rig.Now() - start >= *c.releaseAt - 1e-9) {
                rig.server.Release();
                released = true;
            }
            // Answers are awaited in real time so that a poll never misses one that is due.
            if (!held || released)
                rig.web.WaitForAnswers();
            if (!dialogAt && rig.Dialogs() > 0)
                dialogAt = rig.Now();
            return false;
        });
        const std::string ending = c.ending;
        const std::optional<double> endedAt = ending == "callback" ? callbackAt
            : ending == "error"                                    ? errorAt
                                                                   : dialogAt;
        ASSERT_TRUE(endedAt.has_value());
        EXPECT_NEAR(*endedAt - start, c.after, 1e-3);
        EXPECT_EQ(callbackAt.has_value(), ending == "callback");
        EXPECT_EQ(errorAt.has_value(), ending == "error");
        EXPECT_EQ(rig.Dialogs(), ending == "dialog" ? 1 : 0);
        if (ending == "callback") {
            EXPECT_FALSE(body.empty());
        }
        if (ending == "error") {
            EXPECT_FALSE(errorText.empty());
        }
        if (std::string(c.path) == "/cdn/html5-common/GameBanner.json") {
            EXPECT_TRUE(JsonData::ParseGameBanners(body)) << "the served sample parses";
        }
    }
}

} // namespace
