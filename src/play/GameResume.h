#pragma once

#include "board/BoardEnum.h"
#include "core/SavedGame.h"
#include "engine/Component.h"


#include <functional>
#include <optional>
#include <string>

class BlockManager;
class CountUI;
class PlayScene;
class SavedGameStore;

// The game in progress across quits and crashes: saved each time a move or a skill has
// played out, brought back when the play scene starts, dropped when the game ends (its
// score reported) or a new one begins. The skill button belongs to the mascot, a layer
// above; the scene builder wires the two functions that read and restore it.
class GameResume : public engine::Component {
public:
    struct Parts {
        BlockManager* blockManager = nullptr;
        CountUI* countUI = nullptr;
        PlayScene* playScene = nullptr;
        SavedGameStore* store = nullptr; // none: nothing is saved or resumed
        // The skill whose button is up now; NONE when none is.
        std::function<CustomEnum::PobbiSkill()> shownSkill;
        // Brings a saved skill's button back, if the costume worn still has that skill.
        std::function<void(CustomEnum::PobbiSkill)> offerSkill;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    // The game as it stands now, written in one transaction (traced as "game_saved").
    void Save();
    // At a game's start: the saved game laid on the board with its undo snapshot, its counts
    // and its random state (traced as "resume"); the caller restores the score. Nothing when
    // there is none, or when it cannot be read, which the player is then told once.
    std::optional<SavedGame> Resume();
    // Once play begins: a resumed game's skill button comes back, and a game saved by the
    // move that lost it ends.
    void OnPlayBegins();
    void Clear();

    // The game as gathered from the board now, without writing it.
    SavedGame Gather() const;

private:
    void TellUnreadable();
    // Progress toward the lands that a move lost to a kill had counted goes back.
    void SetLandsBack(const SavedGame& game);

    Parts m_parts;
    bool m_resumed = false;
    CustomEnum::PobbiSkill m_pendingSkill = CustomEnum::PobbiSkill::NONE;
};
