#pragma once

#include "engine/Component.h"

// Game services (sign-in, leaderboard). For now only the start-up call exists: it is
// counted and does nothing else; the leaderboard work fills it in.
class SocialManager : public engine::Component {
public:
    // The live manager, made on a surviving object named "SocialManager" when none exists.
    static SocialManager* Instance();

    void Created() override;
    virtual void Init();
    int InitCount() const { return m_initCount; }

private:
    int m_initCount = 0;
};
