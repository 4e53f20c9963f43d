#include "online/PictureFetch.h"

#include "core/DebugLog.h"
#include "platform/Picture.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"
#include "platform/WholeFile.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool PictureFetch::IsDone()
{
    if (m_done)
        return true;
    if (!m_request || !m_request->IsDone())
        return false;
    if (m_request->Error().empty() && m_request->Picture()) {
        // A web client that ignored the box (a test's, say) still leaves no big copy here.
        m_picture = platform::FitPicture(m_request->Picture(), m_maxWidth, m_maxHeight);
        m_done = true;
        if (m_fromNetwork)
            Store();
        // The request would otherwise pin its own copy for as long as this fetch lives.
        m_request.reset();
        return true;
    }
    // A cached copy that no longer reads (damaged by hand, say) would hide the picture for
    // good, since the cache is never refreshed: fetch it again and replace it.
    if (!m_fromNetwork && !m_remoteUrl.empty() && m_web) {
        DebugLog::LogWarning(
            "the cached picture " + m_localPath + " cannot be read (" + m_request->Error() + "); downloading it again",
            "PictureCache");
        m_fromNetwork = true;
        Request(m_remoteUrl);
        return IsDone();
    }
    Fail(m_request->Error());
    return true;
}

void PictureFetch::Request(const std::string& url)
{
    m_request = m_web->Get(url, platform::WebRequest::Kind::PICTURE);
    if (m_request)
        m_request->FitPictureWithin(m_maxWidth, m_maxHeight);
}

void PictureFetch::Fail(std::string problem)
{
    m_done = true;
    m_picture.reset();
    m_problem = problem.empty() ? "no picture" : std::move(problem);
}

void PictureFetch::Store()
{
    if (m_localPath.empty())
        return;
    const std::string png = platform::EncodePng(m_picture.get());
    if (png.empty()) {
        DebugLog::LogWarning(
            "the picture for " + m_localPath + " cannot be encoded as PNG; it is not cached", "PictureCache");
        return;
    }
    const fs::path target(m_localPath);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Written beside the target under a name no cached picture can have (a safe name never
    // begins with a dot), then renamed over it: a full disk or a crash leaves either the
    // whole picture or none, never a torn file that would be read as cached.
    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        target.parent_path() / ("." + target.filename().string() + "." + std::to_string(counter++) + ".part");
    if (!platform::ReplaceWholeFile(target.string(), temporary.string(), png, nullptr)) {
        DebugLog::LogWarning("cannot write the cached picture " + m_localPath +
                " (is the data folder writable and the disk not full?); it will be downloaded "
                "again next time",
            "PictureCache");
    }
}
