/*
 * Writes the current and best score into their text objects, both through Format so that their
 * digits look alike. The best score is read from the stored game data at each SetBestScore call
 * and is not cached here.
 */
#include "play/ScoreUI.h"

#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/LanguageText.h"
#include "core/SafeInt.h"
#include "core/TextKey.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"

#include <cstdint>
#include <string>

void ScoreUI::Started()
{
    SetBestScore();
    SetScore(0);
}

void ScoreUI::SetScore(int score)
{
    if (m_parts.scoreText)
        m_parts.scoreText->text = Format(score);
}

void ScoreUI::SetBestScore()
{
    GameManager* game = GetEngine().FindFirst<GameManager>();
    // Without a GameManager the caption shows 0.
    const int best = game ? StoredBest(game->GetData(CustomEnum::GameDataKey::BEST_SCORE)) : 0;
    if (m_parts.bestText)
        m_parts.bestText->text =
            LanguageText::Get(m_parts.translations, CustomEnum::LanguageTextType::COMMON_BEST, {{"0", Format(best)}});
}

// PlayScene::SaveBestScore reads the stored text through this too, so the best shown and the best
// compared agree. "3000000000" gives 2147483647, "-5" gives 0 and "abc" gives 0.
int ScoreUI::StoredBest(std::string_view stored)
{
    return CustomUtil::SafeInt::TryParseClamped(stored, 0, INT32_MAX).value_or(0);
}

std::string ScoreUI::Format(int value) const
{
    return m_parts.numbers ? m_parts.numbers->FormatN0(value) : std::to_string(value);
}
