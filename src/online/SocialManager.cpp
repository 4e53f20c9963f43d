#include "online/SocialManager.h"

#include "engine/Engine.h"

SocialManager* SocialManager::Instance()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* found = engine->FindFirst<SocialManager>())
        return found;
    engine::Scene* scene = engine->ActiveScene();
    engine::Scene& target = scene ? *scene : engine->PersistentScene();
    engine->BeginBuild();
    SocialManager& made = target.CreateObject("SocialManager").Add<SocialManager>();
    engine->EndBuild();
    return &made;
}

void SocialManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void SocialManager::Init()
{
    ++m_initCount;
}
