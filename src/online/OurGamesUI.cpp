#include "online/OurGamesUI.h"

// Placeholder until the cross-promotion screen lands: the request to open is counted.
void OurGamesUI::ShowOurGamesUI()
{
    ++m_showCount;
}

void OurGamesUI::OnTouchButton(const std::string&) {}
