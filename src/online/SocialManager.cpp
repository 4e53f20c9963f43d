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

void SocialManager::ReportScore(long long score, const std::string&)
{
    ++m_reportScoreCount;
    m_lastReportedScore = score;
}

void SocialManager::InitTopPercent(const std::string&)
{
    ++m_initTopPercentCount;
}

bool SocialManager::Login(std::function<void(bool)>)
{
    return false;
}

void SocialManager::ShowLeaderboardUI() {}

std::optional<std::string> SocialManager::GetTopPercentPrecess(int)
{
    return std::nullopt;
}
