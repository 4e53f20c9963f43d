#include "online/NetManager.h"

#include "engine/Engine.h"

// Placeholder until the request work lands: every request fails at once.
NetManager* NetManager::Instance()
{
    return engine::Engine::FindOrCreate<NetManager>("NetManager");
}

void NetManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void NetManager::Get(const std::string&, CallbackFunc, ErrorFunc errorFunc, bool)
{
    m_timeout = 0;
    if (errorFunc)
        errorFunc("no web requests yet");
}

void NetManager::Post(const std::string& url, const PostForm&, CallbackFunc callbackFunc, ErrorFunc errorFunc,
                      bool isLoadingUI)
{
    Get(url, std::move(callbackFunc), std::move(errorFunc), isLoadingUI);
}
