#include "online/GameBannerPopup.h"

void GameBannerPopup::ShowGameBannerPopup()
{
    ++m_showCount;
}
