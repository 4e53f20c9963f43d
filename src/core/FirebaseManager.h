#pragma once

#include "engine/Component.h"
#include "platform/Analytics.h"

#include <string>

// The game's front to the analytics back end. The readiness check runs on the back end's
// own thread; its answer is taken over on the main thread, in the first frame after it is
// known, where collection is switched on when the back end is available. Events never wait
// for the check.
class FirebaseManager : public engine::Component {
public:
    // The live manager, made on a surviving object named "FirebaseManager" when none exists.
    static FirebaseManager* Instance();

    struct Parts {
        // Wired by the start-up scene (or taken from the services at start-up). Null drops
        // every event.
        platform::Analytics* analytics = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // The back end's readiness as last taken over; "unavailable for another reason" until the
    // check has ended.
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UNAVAILABLE_OTHER;

    void Created() override;
    void Update() override;

    void InitializeFirebase();
    void SendAnalytics(const std::string& screenName, const std::string& eventName, const std::string& eventCode);
    void SendAnalytics(const std::string& screenName);

    bool IsCheckFinished() const { return m_checkTakenOver; }

private:
    void TakeOverResult();

    Parts m_parts;
    bool m_checkStarted = false;
    bool m_checkTakenOver = false;
};
