#pragma once

// A web client for the online screens' tests: documents and pictures come from a table of
// canned replies, file:// pictures from the disk. A reply is given at once, inside Get (so
// the gateway finds it done at its first poll), unless its address is held back; Release()
// then answers it. Unknown addresses fail as a refused connection would.

#include "platform/WebClient.h"
#include "platform/WebRequest.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testweb {

// A w x h picture of one colour, as a decoded download would be.
inline std::shared_ptr<SDL_Surface> Picture(int w, int h, Uint32 rgba = 0x3A95E0FF)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(
        s, nullptr, SDL_MapRGBA(s->format, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)));
    return std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
}

class FakeWebClient : public platform::WebClient {
public:
    struct Reply {
        std::string body; // a document's text
        std::shared_ptr<SDL_Surface> picture; // a picture's decoded surface
        std::string error; // non-empty: the request fails with it
    };

    void Document(const std::string& url, std::string body) { m_replies[url] = Reply{std::move(body), nullptr, ""}; }
    void PictureAt(const std::string& url, int w, int h) { m_replies[url] = Reply{"png", Picture(w, h), ""}; }
    void Failing(const std::string& url, std::string error) { m_replies[url] = Reply{"", nullptr, std::move(error)}; }
    void Hold(const std::string& url) { m_held.insert(url); }
    // Answers the held requests for `url`.
    void Release(const std::string& url)
    {
        m_held.erase(url);
        for (auto& request : m_requests)
            if (request->Url() == url && !request->IsDone())
                Answer(*request);
    }

    std::shared_ptr<platform::WebRequest> Get(const std::string& url, platform::WebRequest::Kind kind) override
    {
        auto request = std::make_shared<platform::WebRequest>(url, kind);
        m_requests.push_back(request);
        if (!m_held.count(url))
            Answer(*request);
        return request;
    }
    std::shared_ptr<platform::WebRequest> Post(const std::string& url, const Form&) override
    {
        return Get(url, platform::WebRequest::Kind::DOCUMENT);
    }
    void Poll() override { }
    const std::vector<std::shared_ptr<platform::WebRequest>>& Requests() const override { return m_requests; }

    // Addresses asked for, oldest first; `prefix` picks some ("file://", "https://").
    std::vector<std::string> Asked(const std::string& prefix = "") const
    {
        std::vector<std::string> urls;
        for (const auto& request : m_requests)
            if (request->Url().rfind(prefix, 0) == 0)
                urls.push_back(request->Url());
        return urls;
    }

private:
    void Answer(platform::WebRequest& request)
    {
        const std::string& url = request.Url();
        if (url.rfind("file://", 0) == 0) {
            ReadFile(request, Unescape(url.substr(7)));
            return;
        }
        const auto it = m_replies.find(url);
        if (it == m_replies.end()) {
            request.Fail("Couldn't connect to server");
            return;
        }
        if (!it->second.error.empty())
            request.Fail(it->second.error, 500);
        else
            request.Succeed(200, it->second.body, it->second.picture);
    }

    static void ReadFile(platform::WebRequest& request, const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            request.Fail("Couldn't open file " + path);
            return;
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!decoded) {
            request.Fail("not a picture: " + path);
            return;
        }
        request.Succeed(0, data, std::shared_ptr<SDL_Surface>(decoded, SDL_FreeSurface));
    }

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

    std::map<std::string, Reply> m_replies;
    std::set<std::string> m_held;
    std::vector<std::shared_ptr<platform::WebRequest>> m_requests;
};

} // namespace testweb
