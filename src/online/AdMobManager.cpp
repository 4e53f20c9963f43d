#include "online/AdMobManager.h"

#include "engine/Engine.h"

AdMobManager* AdMobManager::Instance()
{
    return engine::Engine::FindOrCreate<AdMobManager>("AdMobManager");
}

void AdMobManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void AdMobManager::Initialize()
{
    ++m_initializeCount;
}
