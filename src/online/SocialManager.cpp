#include "online/SocialManager.h"

#include "engine/Engine.h"

SocialManager* SocialManager::Instance()
{
    return engine::Engine::FindOrCreate<SocialManager>("SocialManager");
}

void SocialManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void SocialManager::Init()
{
    ++m_initCount;
}
