#include "play/CountUI.h"

void CountUI::ResetCount()
{
    ++m_resetCountCalls;
}

void CountUI::SetCount(int blockNum)
{
    ++m_setCountCalls;
    m_lastCount = blockNum;
}

void CountUI::CheckShopIcon()
{
    ++m_checkShopIconCalls;
}
