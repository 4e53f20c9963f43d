#pragma once

#include "engine/Component.h"

#include <string>

// The cross-promotion screen: the maker's other games, a bottom banner and the privacy page.
class OurGamesUI : public engine::Component {
public:
    // Opens the screen and loads the list anew.
    virtual void ShowOurGamesUI();
    void OnTouchButton(const std::string& name);
    int ShowCount() const { return m_showCount; }

private:
    int m_showCount = 0;
};
