#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}
namespace platform {
class NumberFormat;
class Translations;
}


// The score and the best score of the play screen. The best text changes only through
// SetBestScore, so during a game it shows the best as it was when the game started.
class ScoreUI : public engine::Component {
public:
    // What the scene builder wires.
    struct Parts {
        engine::Text* bestText = nullptr;
        engine::Text* scoreText = nullptr;
        const platform::NumberFormat* numbers = nullptr; // "{0:N0}"; plain digits when empty
        const platform::Translations* translations = nullptr; // the best score's caption
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // "{0:N0}" of the score.
    void SetScore(int score);
    // "BEST {0:N0}" of the stored best score (see StoredBest).
    void SetBestScore();
    // The best score as the game reads BEST_SCORE: at least 0, a number past the 32-bit
    // range its largest value, 0 when it does not parse.
    static int StoredBest(std::string_view stored);

    void Started() override;

private:
    std::string Format(int value) const;

    Parts m_parts;
};
