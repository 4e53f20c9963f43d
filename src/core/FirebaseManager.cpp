/*
 * Starts the analytics readiness check once, polls for its answer from Update, then records the
 * status and either switches collection on or logs a warning. m_checkStarted opens the polling and
 * m_checkTakenOver ends it, so the answer is handled a single time. Events go straight to the back
 * end whatever the status is.
 */
#include "core/FirebaseManager.h"

#include "core/DebugLog.h"
#include "engine/Engine.h"

FirebaseManager* FirebaseManager::Instance()
{
    return engine::Engine::FindOrCreate<FirebaseManager>("FirebaseManager");
}

void FirebaseManager::Created()
{
    GetEngine().SurviveSceneLoads(Object());
}

void FirebaseManager::InitializeFirebase()
{
    // Without a back end the flag stays clear, so a later call can still start the check once one
    // is bound.
    if (!m_parts.analytics || m_checkStarted)
        return;
    m_checkStarted = true;
    // The answer is polled from the main thread instead of handled on the check's thread,
    // so nothing here is shared with that thread.
    m_parts.analytics->CheckDependencies({});
}

void FirebaseManager::Update()
{
    // TakeOverResult uses the back end without a null test; it relies on m_checkStarted being set
    // only while one was bound.
    if (m_checkStarted && !m_checkTakenOver)
        TakeOverResult();
}

void FirebaseManager::TakeOverResult()
{
    const std::optional<platform::DependencyStatus> result = m_parts.analytics->DependencyResult();
    if (!result)
        return;
    m_checkTakenOver = true;
    dependencyStatus = *result;
    if (dependencyStatus == platform::DependencyStatus::AVAILABLE)
        m_parts.analytics->SetCollectionEnabled(true);
    else
        DebugLog::LogWarning("analytics is not available (status " +
                                 std::to_string(static_cast<int>(dependencyStatus)) + "); events may be dropped",
                             "FirebaseManager");
}

void FirebaseManager::SendAnalytics(const std::string& screenName, const std::string& eventName,
                                    const std::string& eventCode)
{
    if (m_parts.analytics)
        m_parts.analytics->LogEvent(screenName, {{eventName, eventCode}});
}

void FirebaseManager::SendAnalytics(const std::string& screenName)
{
    if (m_parts.analytics)
        m_parts.analytics->LogEvent(screenName);
}
