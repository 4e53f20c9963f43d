#include "online/AdMobManager.h"

#include "engine/Engine.h"

AdMobManager* AdMobManager::Instance()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* found = engine->FindFirst<AdMobManager>())
        return found;
    engine::Scene* scene = engine->ActiveScene();
    engine::Scene& target = scene ? *scene : engine->PersistentScene();
    engine->BeginBuild();
    AdMobManager& made = target.CreateObject("AdMobManager").Add<AdMobManager>();
    engine->EndBuild();
    return &made;
}

void AdMobManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void AdMobManager::Initialize()
{
    ++m_initializeCount;
}
