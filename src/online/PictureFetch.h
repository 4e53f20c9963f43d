#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace platform {
class WebClient;
class WebRequest;
} // namespace platform

// One picture on its way by the cache rule. A timed sequence waits for IsDone(); a picture
// that came from the network is written to the cache the moment IsDone() first finds it
// arrived, so a sequence that stops waiting (its screen closed) writes nothing.
class PictureFetch {
public:
    // True once the picture is there or the fetch has failed.
    bool IsDone();
    // The decoded picture after a success; null while running and after a failure.
    std::shared_ptr<SDL_Surface> Picture() const { return m_picture; }
    // Whether the picture was read from the cache rather than downloaded.
    bool FromCache() const { return m_done && m_picture && !m_fromNetwork; }
    // Why the fetch failed; empty otherwise.
    const std::string& Problem() const { return m_problem; }

private:
    friend class PictureCache;
    void Request(const std::string& url);
    void Fail(std::string problem);
    void Store();

    platform::WebClient* m_web = nullptr;
    std::shared_ptr<platform::WebRequest> m_request;
    std::string m_localPath; // empty: the name is not cacheable, nothing is written
    std::string m_remoteUrl;
    int m_maxWidth = 0; // the box the picture is kept within; 0: as sent
    int m_maxHeight = 0;
    bool m_fromNetwork = false;
    bool m_done = false;
    std::shared_ptr<SDL_Surface> m_picture;
    std::string m_problem;
};
