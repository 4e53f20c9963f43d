#pragma once

#include "engine/Component.h"

// Stand-in for the tile counters and shop icon of the play screen: for now it only
// records the calls the board and the play controller make, and does nothing else. The
// counters, the land progress and the shop icon come with the play screen's HUD.
class CountUI : public engine::Component {
public:
    void ResetCount();
    void SetCount(int blockNum);
    void CheckShopIcon();

    // What was asked, for tests and the dump.
    int ResetCountCalls() const { return m_resetCountCalls; }
    int SetCountCalls() const { return m_setCountCalls; }
    int LastCount() const { return m_lastCount; }
    int CheckShopIconCalls() const { return m_checkShopIconCalls; }

private:
    int m_resetCountCalls = 0;
    int m_setCountCalls = 0;
    int m_lastCount = 0;
    int m_checkShopIconCalls = 0;
};
