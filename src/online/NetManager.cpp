/*
 * Turns a web request into one callback later on. Get and Post obtain a request from the bound web
 * client, or an already failed one without a client, and Start hands it to WaitForRequest, a
 * sequence that polls it. The end is the request callback, the error callback or the
 * connection-error dialog. The sequences all count in m_timeout, so starting or ending one request
 * changes how long the others may wait.
 */
#include "online/NetManager.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/TextKey.h"
#include "engine/Engine.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"
#include "play/PlayScene.h"

namespace {

// The request a manager without a web client hands back: already failed.
std::shared_ptr<platform::WebRequest> Refused(const std::string& url, platform::WebRequest::Kind kind)
{
    auto request = std::make_shared<platform::WebRequest>(url, kind);
    request->Fail("no web client: requests are off");
    return request;
}

} // namespace

NetManager* NetManager::Instance()
{
    return engine::Engine::FindOrCreate<NetManager>("NetManager");
}

void NetManager::Created()
{
    // A request keeps running, and its callback still fires, after its scene is gone.
    GetEngine().SurviveSceneLoads(Object());
}

void NetManager::Get(const std::string& url, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI)
{
    m_timeout = 0;
    auto request = m_parts.web ? m_parts.web->Get(url, platform::WebRequest::Kind::DOCUMENT)
                               : Refused(url, platform::WebRequest::Kind::DOCUMENT);
    Start(std::move(request), std::move(callbackFunc), std::move(errorFunc), isLoadingUI);
}

void NetManager::Post(
    const std::string& url, const PostForm& post, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI)
{
    m_timeout = 0;
    auto request = m_parts.web ? m_parts.web->Post(url, post) : Refused(url, platform::WebRequest::Kind::DOCUMENT);
    Start(std::move(request), std::move(callbackFunc), std::move(errorFunc), isLoadingUI);
}

void NetManager::Start(
    std::shared_ptr<platform::WebRequest> request, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI)
{
    // WaitForRequest dereferences the request without a check, so a null one from the web client
    // becomes a failed one and ends through the normal error path.
    if (!request)
        request = Refused("", platform::WebRequest::Kind::DOCUMENT);
    StartSequence(WaitForRequest(std::move(request), std::move(callbackFunc), std::move(errorFunc), isLoadingUI));
}

engine::Sequence NetManager::WaitForRequest(
    std::shared_ptr<platform::WebRequest> request, CallbackFunc callbackFunc, ErrorFunc errorFunc, bool isLoadingUI)
{
    if (isLoadingUI)
        ShowLoadingUI(true);

    while (!request->IsDone()) {
        // Game time: the game never changes the time scale.
        co_await engine::WaitSeconds(1.0f);
        // Two requests started together add two per second: after five seconds the counter reaches
        // 10, the request that made it 10 gives up and resets it, and the other waits on from 0.
        m_timeout += 1;
        if (m_timeout >= TIME_OUT) {
            ShowConnectionError();
            if (isLoadingUI)
                ShowLoadingUI(false);
            m_timeout = 0;
            co_return;
        }
    }
    // Even a request that is done at once answers a frame later, so the caller of Get or Post has
    // finished its own work before a callback runs.
    co_await engine::NextFrame{};

    if (request->Error().empty() && m_timeout < TIME_OUT) {
        if (callbackFunc)
            callbackFunc(*request);
    } else if (errorFunc) {
        // An error callback takes the dialog's place. Passing an empty lambda therefore silences a
        // failure, while passing no callback shows the dialog.
        errorFunc(request->Error());
    } else {
        ShowConnectionError();
    }

    if (isLoadingUI)
        ShowLoadingUI(false);
    m_timeout = 0;
}

void NetManager::ShowLoadingUI(bool isShow)
{
    // The indicator belongs to the play scene; elsewhere there is none to show.
    if (PlayScene* play = GetEngine().FindFirst<PlayScene>())
        play->ShowLoadingUI(isShow);
}

void NetManager::ShowConnectionError()
{
    GameManager* game = GameManager::Instance();
    const std::string message = game ? game->GetLanguageText(CustomEnum::LanguageTextType::COMM_ERR) : std::string();
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog("", message, AlertManager::AlertType::OK, nullptr, nullptr);
}
