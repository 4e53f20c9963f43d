/*
 * Runs web requests on one libcurl multi handle without blocking the caller, driven by Poll. Start
 * checks the address and then fails the request, queues a local file read or adds a transfer; Poll
 * reads the files, moves the transfers on and decodes waiting pictures within a time budget. A
 * finished body goes through Complete, where documents succeed at once and pictures join the
 * decode queue. Results reach the listener through Tell, which afterwards lets Forget trim the
 * list of kept requests and pictures. Redirects are followed here and not by libcurl, so that each
 * new address passes the same rules.
 */
#include "platform/CurlWebClient.h"

#include "platform/Picture.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

// One libcurl transfer with the buffers it works on. libcurl keeps raw pointers to this object,
// its error text and its posted JSON, so it must stay at one address while the handle is in use;
// it is therefore held by unique_ptr and never copied.
struct CurlWebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_mime* form = nullptr;
    curl_slist* headers = nullptr;
    std::string json; // the posted body, which libcurl reads from here
    std::string body;
    size_t limit = 0;
    // Set when the write callback stops the transfer itself, since libcurl reports that only as a
    // general write error.
    bool tooLarge = false;
    // Bytes all transfers took in this poll (the client's count), and how many they may.
    size_t* polled = nullptr;
    size_t pollLimit = 0;
    // Set by the write callback when the poll's byte allowance is used up; PerformTransfers clears
    // it and resumes the transfer.
    bool paused = false;
    int redirects = 0;
    // Not reset by redirects, so the total timeout covers the whole chain of addresses.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // All three calls accept null, so a transfer given up half built is freed here as well.
        // The header list goes after the handle because libcurl uses the list without copying it.
        curl_mime_free(form);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* multi)
{
    return static_cast<CURLM*>(multi);
}

// Whole mebibytes, rounded down: 1500000 bytes read as 1 MiB.
std::string Megabytes(size_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

// Turns a libcurl result into a short text that ends with the address last used, which after a
// redirect is the new one. The detail, libcurl's own error buffer, is used only for codes without
// a text of their own.
std::string ProblemText(
    CURLcode code, CURL* easy, const std::string& detail, double seconds, std::chrono::milliseconds totalTimeout)
{
    char* host = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &host);
    const std::string where = host ? host : "";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "unknown host: " + where;
    case CURLE_COULDNT_CONNECT:
        return "cannot connect: " + where;
    case CURLE_OPERATION_TIMEDOUT: {
        // libcurl has a single code for three kinds of timeout. A connect time of 0 means that no
        // connection was made. Otherwise an end clearly before the total limit comes from the
        // low-speed rule: with a limit of 30000 ms, stopping at 12 s counts as stalled, while
        // 29.96 s falls within the 50 ms of tolerance and counts as timed out.
        curl_off_t connected = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0)
            return "no connection in time: " + where;
        if (seconds * 1000.0 + 50.0 < double(totalTimeout.count()))
            return "transfer stalled: " + where;
        return "timed out after " + std::to_string(int(seconds)) + " s: " + where;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return "untrusted TLS certificate: " + where;
    case CURLE_SSL_CONNECT_ERROR:
        return "secure connection failed: " + where;
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects: " + where;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "address refused: " + where;
    case CURLE_BAD_CONTENT_ENCODING:
        return "broken compressed body: " + where;
    default:
        return "network error (" + (detail.empty() ? std::string(curl_easy_strerror(code)) : detail) + "): " + where;
    }
}

} // namespace

CurlWebClient::CurlWebClient(Options options)
    : m_options(std::move(options))
    , m_rules(m_options.allowHttp, m_options.dataDir)
{
    // libcurl wants this once per process before any other call; never undone, as other
    // clients (tests make several) may still be using it.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // Stays null when libcurl did not start; Start then fails each request instead of using the
    // handle.
    if (ready)
        m_multi = curl_multi_init();
}

CurlWebClient::~CurlWebClient()
{
    // Easy handles must leave the multi handle before they are freed, and the multi handle itself
    // goes last.
    for (const auto& transfer : m_transfers)
        curl_multi_remove_handle(Multi(m_multi), transfer->easy);
    m_transfers.clear();
    if (m_multi)
        curl_multi_cleanup(Multi(m_multi));
}

std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url, WebRequest::Kind kind)
{
    return Start(url, kind, nullptr);
}

std::shared_ptr<WebRequest> CurlWebClient::Post(const std::string& url, const Form& form)
{
    return Start(url, WebRequest::Kind::DOCUMENT, &form);
}

std::shared_ptr<WebRequest> CurlWebClient::PostJson(
    const std::string& url, const std::string& json, const std::string& bearerToken)
{
    // Lives only for this call, which is enough because Start copies the text and the token into
    // the transfer.
    const JsonBody body{json, bearerToken};
    return Start(url, WebRequest::Kind::DOCUMENT, nullptr, &body);
}

std::shared_ptr<WebRequest> CurlWebClient::Start(
    const std::string& url, WebRequest::Kind kind, const Form* form, const JsonBody* json)
{
    auto request = std::make_shared<WebRequest>(url, kind);
    // Listed before the address is checked, so refused requests are kept and trimmed by Forget
    // like the others.
    m_requests.push_back(request);
    const WebAddressRules::Verdict verdict = m_rules.Check(url, kind == WebRequest::Kind::PICTURE && !form && !json);
    if (!verdict.Ok() || !m_multi) {
        // The listener is told inside this call, before the caller has received the request.
        request->Fail(m_multi ? verdict.problem : "web requests unavailable: libcurl did not start");
        Tell(*request);
        return request;
    }
    if (!verdict.path.empty()) {
        // Read on the next Poll, so a file finishes where every other request does.
        m_fileReads.push_back({request, verdict.path});
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    // The limit applies to the decoded body, and it depends on the kind of request because
    // pictures and documents have separate limits.
    transfer->limit = kind == WebRequest::Kind::PICTURE ? m_options.pictureLimit : m_options.documentLimit;
    transfer->polled = &m_polledBytes;
    transfer->pollLimit = m_options.pollBytes;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        request->Fail("web requests unavailable: libcurl could not start a transfer");
        Tell(*request);
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, verdict.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // each hop is checked here
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(m_options.totalTimeout.count()));
    // A transfer that stays below this many bytes per second for the time set next is ended as a
    // timeout, which ProblemText reports as stalled.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, m_options.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(m_options.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer->limit)); // a declared length
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "tilehaven/" TILEHAVEN_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets PerformTransfers get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // Counts what arrives (after gzip decoding) and stops the transfer at the limit, which
    // the size option of the installed libcurl does not do once a body is running.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
            auto& t = *static_cast<Transfer*>(user);
            const size_t n = size * count;
            // Tested before appending, so the body never grows past the limit; a body of exactly
            // the limit is accepted.
            if (t.body.size() + n > t.limit) {
                t.tooLarge = true;
                return size_t(0); // libcurl ends the transfer with a write error
            }
            // Tested before the piece is taken, so a poll may overshoot by one piece: with an
            // allowance of 1000 and 900 used, a piece of 300 is still accepted, and the next one
            // pauses its transfer. The count is shared, so one large download uses up the
            // allowance of the others too.
            if (*t.polled >= t.pollLimit) {
                t.paused = true; // libcurl keeps the data for the next poll
                return size_t(CURL_WRITEFUNC_PAUSE);
            }
            t.body.append(data, n);
            *t.polled += n;
            return n;
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (form) {
        transfer->form = curl_mime_init(easy);
        // libcurl copies the names and values, so the caller's form is not needed after this call.
        // The explicit size lets a value contain NUL bytes.
        for (const auto& [name, value] : *form) {
            curl_mimepart* part = curl_mime_addpart(transfer->form);
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->form);
    }
    if (json) {
        // Copied into the transfer first because libcurl does not copy the posted fields and reads
        // them while sending.
        transfer->json = json->text;
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
        // An empty token sends no Authorization header.
        if (!json->token.empty())
            transfer->headers = curl_slist_append(transfer->headers, ("Authorization: Bearer " + json->token).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->json.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->json.size()));
    }
    // On failure the local unique_ptr frees the handle, the form and the headers on return.
    if (curl_multi_add_handle(Multi(m_multi), easy) != CURLM_OK) {
        request->Fail("web requests unavailable: libcurl refused the transfer");
        Tell(*request);
        return request;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl stay
    // valid.
    m_transfers.push_back(std::move(transfer));
    return request;
}

void CurlWebClient::Poll()
{
    // Taken before the file reads, so their time counts against the decode budget too.
    const auto started = std::chrono::steady_clock::now();
    // Copied first: a finished listener may start new reads.
    std::vector<FileRead> reads;
    reads.swap(m_fileReads);
    for (const FileRead& read : reads)
        ReadFile(read);

    // Noted before the transfers run, because the last of them may finish and leave the list
    // empty.
    const bool transferring = m_multi && !m_transfers.empty();
    if (transferring)
        PerformTransfers();
    DecodeWaiting(started, transferring);
}

void CurlWebClient::PerformTransfers()
{
    // Reset before any transfer is resumed, since curl_easy_pause may call the write callback at
    // once with the data held back.
    m_polledBytes = 0;
    for (const auto& transfer : m_transfers)
        if (transfer->paused) {
            // Cleared before the resume and not after it, because the callback may pause the
            // transfer again during that call.
            transfer->paused = false;
            curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
        }
    int running = 0;
    curl_multi_perform(Multi(m_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(m_multi), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out before the handle is removed, as the message is no longer valid after that.
        const CURLcode result = message->data.result;
        // Needed in either case: a finished handle is about to be freed, and a redirected one must
        // be out before FollowRedirect can add it again.
        curl_multi_remove_handle(Multi(m_multi), message->easy_handle);
        Finished(*transfer, result);
    }
}

// Decides how a transfer that has left the multi handle ends: it runs on at a redirect's address,
// fails, or passes its body to Complete. Except for a redirect that runs on, the transfer is
// destroyed in here, so the caller must not use the reference afterwards.
void CurlWebClient::Finished(Transfer& transfer, int curlResult)
{
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - transfer.started).count();
    const std::string limitText = "body larger than " + Megabytes(transfer.limit);
    std::string problem;
    // While a transfer is paused libcurl holds what it decodes itself, up to 64 MiB; a
    // compressed body that decodes past that ends as "out of memory" before our count sees
    // it, and is far over any limit of ours.
    const bool heldPastLimit = curlResult == CURLE_OUT_OF_MEMORY && transfer.paused;
    // Comes before the general error case, because a transfer stopped by our own limit also
    // carries an error code.
    if (transfer.tooLarge || curlResult == CURLE_FILESIZE_EXCEEDED || heldPastLimit)
        problem = limitText;
    else if (curlResult != CURLE_OK)
        problem = ProblemText(CURLcode(curlResult), transfer.easy, transfer.errorText, seconds, m_options.totalTimeout);
    else if (status >= 300 && status < 400) {
        if (FollowRedirect(transfer, status, problem))
            return; // the same transfer runs on at the new address
    } else if (status >= 400)
        problem = "server answered " + std::to_string(status);

    // A JSON service's refusal says why in its body; anything else's error page is noise.
    const bool keepAnswer = transfer.headers && status >= 400;
    // The transfer goes; the request lives on with whoever holds it.
    const std::shared_ptr<WebRequest> held = transfer.request;
    // The body is moved out and the transfer erased before anyone is told, since a listener may
    // start new requests and so change m_transfers.
    std::string body = std::move(transfer.body);
    for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it)
        if (it->get() == &transfer) {
            m_transfers.erase(it);
            break;
        }
    if (!problem.empty()) {
        // Measured before the call below, where the body may be moved away.
        const size_t bytes = body.size();
        request.Fail(problem, status, bytes, keepAnswer ? std::move(body) : std::string());
        Tell(request);
    } else {
        Complete(held, status, std::move(body));
    }
}

// Sends the same transfer on to the address the server named. True means it is running again;
// false leaves the reason in problem, and the request then fails with it.
bool CurlWebClient::FollowRedirect(Transfer& transfer, long status, std::string& problem)
{
    char* next = nullptr;
    // libcurl gives the address it would have gone to next, already made absolute from a relative
    // one.
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &next);
    if (!next) {
        problem = "server answered " + std::to_string(status) + " without a new address";
        return false;
    }
    // With a maximum of 5, five redirects are followed and the sixth fails.
    if (transfer.redirects >= m_options.maxRedirects) {
        problem = "more than " + std::to_string(m_options.maxRedirects) + " redirects";
        return false;
    }
    const WebAddressRules::Verdict verdict = m_rules.Check(next, false);
    if (!verdict.Ok()) {
        problem = "redirect refused: " + verdict.problem;
        return false;
    }
    ++transfer.redirects;
    // Drops the body of the redirect answer, which would otherwise stand before the real one and
    // count against the limit.
    transfer.body.clear();
    CURL* easy = transfer.easy;
    // Browsers and libcurl turn a POST into a GET on these three; 307 and 308 repeat it.
    if (transfer.form && (status == 301 || status == 302 || status == 303)) {
        // The handle is switched to GET before the form it was given is freed.
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_mime_free(transfer.form);
        transfer.form = nullptr;
    }
    const auto used =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - transfer.started);
    // libcurl starts its timeout anew each time the handle is added, so only the rest is granted:
    // 12 s used of 30 leave 18. The floor of 1 ms matters because 0 would mean no timeout at all.
    const auto left = std::max(m_options.totalTimeout - used, std::chrono::milliseconds(1));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(left.count()));
    curl_easy_setopt(easy, CURLOPT_URL, verdict.url.c_str());
    if (curl_multi_add_handle(Multi(m_multi), easy) != CURLM_OK) {
        problem = "web requests unavailable: libcurl refused the transfer";
        return false;
    }
    return true;
}

// Reads a whole file as the body of a request. Each failure is recorded in the request, and IsDone
// then tells the two outcomes apart at the end.
void CurlWebClient::ReadFile(const FileRead& read)
{
    WebRequest& request = *read.request;
    std::error_code error;
    std::string bytes;
    const auto size = std::filesystem::file_size(read.path, error);
    if (error)
        request.Fail("cannot read " + read.path);
    else if (size > m_options.pictureLimit)
        request.Fail("file larger than " + Megabytes(m_options.pictureLimit) + ": " + read.path);
    else {
        std::ifstream in(read.path, std::ios::binary);
        // Sized in advance, so a file that became shorter since its size was taken gives a failed
        // read and not a partial body.
        bytes.assign(size, '\0');
        if (!in.read(bytes.data(), std::streamsize(size)))
            request.Fail("cannot read " + read.path);
    }
    if (request.IsDone())
        Tell(request);
    else
        Complete(read.request, 0, std::move(bytes));
}

// A picture is not done yet at this point: it waits for DecodeWaiting, and its listener is told
// only after decoding. The status is 0 for a file, which has no server answer.
void CurlWebClient::Complete(const std::shared_ptr<WebRequest>& request, long status, std::string body)
{
    if (request->GetKind() == WebRequest::Kind::PICTURE) {
        m_decodes.push_back({request, status, std::move(body)});
        return;
    }
    request->Succeed(status, std::move(body));
    Tell(*request);
}

void CurlWebClient::DecodeWaiting(std::chrono::steady_clock::time_point pollStarted, bool transferred)
{
    // One picture a poll even over the budget, unless transfers took the poll's time: those
    // end soon, and the pictures get whole polls then.
    bool owed = !transferred || std::chrono::steady_clock::now() - pollStarted < m_options.decodeBudget;
    // The budget is tested between pictures, so a slow one may overrun it. With a budget of 8 ms
    // and 10 ms already gone, one picture is still decoded if no transfers ran, and none if they
    // did.
    while (!m_decodes.empty() && (owed || std::chrono::steady_clock::now() - pollStarted < m_options.decodeBudget)) {
        owed = false;
        // The local copy keeps the request alive through Tell, and its extra reference stops
        // Forget from releasing the picture just decoded.
        Decode next = std::move(m_decodes.front());
        m_decodes.erase(m_decodes.begin());
        WebRequest& request = *next.request;
        std::string problem;
        std::shared_ptr<SDL_Surface> picture = DecodePicture(next.body, &problem, request.FitWidth(), request.FitHeight());
        if (!picture)
            request.Fail(problem, next.status, next.body.size());
        else
            request.Succeed(next.status, std::move(next.body), std::move(picture));
        Tell(request);
    }
}

// Trims in two passes, oldest first: finished requests beyond keptRequests leave the list, then
// pictures are released until their total fits keptPictureBytes. With 100 kept and 103 finished,
// the three oldest finished ones go. Leaving the list drops only the client's reference, so a
// caller that still holds the request keeps it.
void CurlWebClient::Forget()
{
    size_t finished = 0;
    for (const auto& r : m_requests)
        finished += r->IsDone();
    for (auto it = m_requests.begin(); finished > m_options.keptRequests && it != m_requests.end();) {
        if ((*it)->IsDone()) {
            it = m_requests.erase(it);
            --finished;
        } else {
            // Requests still under way are passed over and do not count towards the number kept.
            ++it;
        }
    }
    size_t pictureBytes = 0;
    for (const auto& r : m_requests)
        pictureBytes += PictureBytes(r->Picture().get());
    // Newest kept: a picture just decoded is the one its caller is about to take.
    for (auto it = m_requests.begin(); pictureBytes > m_options.keptPictureBytes && it != m_requests.end(); ++it) {
        const std::shared_ptr<SDL_Surface> picture = (*it)->Picture();
        // Skips whatever somebody else still holds. A request in no other hands has a count of 1,
        // and its picture a count of 2: the request's own reference and the local one here.
        // Skipped pictures still count in the total, which may therefore stay above the limit.
        if (!picture || !(*it)->IsDone() || it->use_count() > 1 || picture.use_count() > 2)
            continue;
        pictureBytes -= PictureBytes(picture.get());
        (*it)->ReleasePicture();
    }
}

void CurlWebClient::Tell(const WebRequest& request)
{
    // The listener comes first, so it can take the picture before Forget looks for ones to
    // release.
    if (m_finished)
        m_finished(request);
    Forget();
}

} // namespace platform
