#pragma once

// A web client for tests whose answers are scripted by address: each answers a set number
// of game seconds after its request started, with a body or an error; an address without a
// script never answers. Deterministic under the engine's fixed frames.

#include "engine/Time.h"
#include "platform/WebClient.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ScriptedWebClient : public platform::WebClient {
public:
    struct Answer {
        double after = 0; // game seconds from the request; 0 answers within Get itself
        long status = 200;
        std::string body;
        std::string error; // not empty: the request fails with it
    };

    explicit ScriptedWebClient(const engine::Time& time)
        : m_time(time)
    {
    }

    void Script(const std::string& url, Answer answer) { m_answers[url] = std::move(answer); }

    std::shared_ptr<platform::WebRequest> Get(const std::string& url, platform::WebRequest::Kind kind) override
    {
        return Begin(std::make_shared<platform::WebRequest>(url, kind));
    }
    std::shared_ptr<platform::WebRequest> Post(const std::string& url, const Form& form) override
    {
        posted.push_back(form);
        return Begin(std::make_shared<platform::WebRequest>(url, platform::WebRequest::Kind::DOCUMENT));
    }
    void Poll() override
    {
        for (Running& r : m_running)
            if (!r.request->IsDone() && r.answer && m_time.Now() + 1e-9 >= r.startedAt + r.answer->after)
                Finish(r);
    }
    const std::vector<std::shared_ptr<platform::WebRequest>>& Requests() const override { return m_all; }

    int CountOf(const std::string& url) const
    {
        int n = 0;
        for (const auto& r : m_all)
            n += r->Url() == url ? 1 : 0;
        return n;
    }

    std::vector<Form> posted;

private:
    struct Running {
        std::shared_ptr<platform::WebRequest> request;
        const Answer* answer = nullptr;
        double startedAt = 0;
    };

    std::shared_ptr<platform::WebRequest> Begin(std::shared_ptr<platform::WebRequest> request)
    {
        m_all.push_back(request);
        const auto it = m_answers.find(request->Url());
        Running r{request, it == m_answers.end() ? nullptr : &it->second, m_time.Now()};
        if (r.answer && r.answer->after <= 0)
            Finish(r);
        else
            m_running.push_back(r);
        return request;
    }
    void Finish(Running& r)
    {
        if (r.answer->error.empty())
            r.request->Succeed(r.answer->status, r.answer->body);
        else
            r.request->Fail(r.answer->error, r.answer->status);
        if (m_finished)
            m_finished(*r.request);
    }

    const engine::Time& m_time;
    std::map<std::string, Answer> m_answers;
    std::vector<Running> m_running;
    std::vector<std::shared_ptr<platform::WebRequest>> m_all;
};
