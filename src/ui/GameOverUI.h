#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine
namespace platform {
class NumberFormat;
}

class GameManager;

// Stand-in for the game over screen: a dimmed overlay with the final score, a "NEW BEST"
// mark and RESTART. It sits on the overlay's root; RESTART hides it and starts the next
// game. The full screen (rank, rewarded video, share) replaces it.
class GameOverUI : public engine::Component {
public:
    // Wired by the scene builder.
    engine::Text* m_scoreText = nullptr;
    engine::GameObject* m_newBestObj = nullptr;
    const platform::NumberFormat* m_numbers = nullptr; // groups the digits when given

    // `score` is the final score as decimal text.
    void ShowGameOverUI(const std::string& score, bool isBestScore);
    // "RESTART": hides the overlay, then the play state becomes RESTART.
    void OnTouchButton(const std::string& name);

private:
    GameManager* Game() const;
};
