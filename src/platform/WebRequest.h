#pragma once

#include <chrono>
#include <memory>
#include <string>

struct SDL_Surface;

namespace platform {

// One web transfer. The web client fills it in on the main loop; callers only read it, and
// may keep it after the client has forgotten it. A finished request carries either an error
// text or a body (and, for pictures, the decoded picture).
class WebRequest {
public:
    // What the body is: a text document, or a picture to check and decode.
    enum class Kind { DOCUMENT, PICTURE };

    WebRequest(std::string url, Kind kind) : m_url(std::move(url)), m_kind(kind) {}

    const std::string& Url() const { return m_url; }
    Kind GetKind() const { return m_kind; }
    bool IsDone() const { return m_done; }
    // Empty while running and after a success.
    const std::string& Error() const { return m_error; }
    // The HTTP status of the last response (0 for file:// reads and failures before one).
    long Status() const { return m_status; }
    // The body as text (documents; pictures keep their encoded bytes here too; a refused
    // JSON request keeps the server's answer).
    const std::string& Text() const { return m_body; }
    // The decoded picture of a PICTURE request that succeeded; null otherwise.
    std::shared_ptr<SDL_Surface> Picture() const { return m_picture; }
    // A picture larger than this box is shrunk into it as it is decoded (0: kept as sent).
    // Set it before the client polls again; the picture is decoded on a poll.
    void FitPictureWithin(int maxWidth, int maxHeight)
    {
        m_fitWidth = maxWidth;
        m_fitHeight = maxHeight;
    }
    int FitWidth() const { return m_fitWidth; }
    int FitHeight() const { return m_fitHeight; }
    // Body bytes received (after decoding gzip) and seconds from start to finish.
    size_t Bytes() const { return m_bytes; }
    double Seconds() const { return m_seconds; }

    // ---- For web clients (and fakes) ----
    void Succeed(long status, std::string body, std::shared_ptr<SDL_Surface> picture = nullptr)
    {
        m_status = status;
        m_bytes = body.size();
        m_body = std::move(body);
        m_picture = std::move(picture);
        Finish();
    }
    void Fail(std::string error, long status = 0, size_t bytes = 0, std::string body = {})
    {
        m_error = error.empty() ? "request failed" : std::move(error);
        m_status = status;
        m_bytes = bytes;
        m_body = std::move(body);
        m_picture.reset();
        Finish();
    }
    // Lets the decoded picture go once the client no longer needs to hand it out.
    void ReleasePicture() { m_picture.reset(); }

private:
    void Finish()
    {
        m_done = true;
        m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
    }

    std::string m_url;
    Kind m_kind;
    bool m_done = false;
    std::string m_error;
    long m_status = 0;
    std::string m_body;
    std::shared_ptr<SDL_Surface> m_picture;
    int m_fitWidth = 0;
    int m_fitHeight = 0;
    size_t m_bytes = 0;
    double m_seconds = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

} // namespace platform
