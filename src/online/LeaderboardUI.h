#pragma once

#include "core/KeyFwd.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FontLibrary;
class GameObject;
class Image;
class Text;
} // namespace engine
namespace platform {
class DateFormat;
class GameServices;
class NumberFormat;
class ScoreClient;
class SystemLanguage;
class Translations;
struct AchievementProgress;
struct LeaderboardScore;
} // namespace platform

class PopupCurve;

// The leaderboard screen drawn by the game over whatever scene is shown: the board's top
// score and the player's own best scores with their dates, or the achievements. It sits on
// the popup's root under the social manager's surviving object; the panel below carries the
// slide. The lists load each time the screen opens, and its words follow the device's
// language at each opening. When the services cannot keep the scores past this run, a
// notice at the foot says so. With a score service wired, the leaderboard page shows the
// shared board instead: its top scores with the players' names, and at the foot the
// player's own best sent there, "verified" (with the service's rank), "waiting to be
// sent" or "not verified".
class LeaderboardUI : public engine::Component {
public:
    static constexpr int BEST_ROWS = 5;
    enum class Page { LEADERBOARD, ACHIEVEMENTS };

    struct Row {
        engine::GameObject* obj = nullptr;
        engine::Image* badge = nullptr; // the place: a medal for the first three
        engine::Text* place = nullptr; // the place's number, over a plain badge
        engine::Text* score = nullptr;
        engine::Text* date = nullptr;
    };

    // Wired by the builder.
    struct Parts {
        PopupCurve* popupCurve = nullptr;
        engine::Text* titleText = nullptr;
        engine::GameObject* topObj = nullptr; // the trophy and the top score
        engine::Text* topCaptionText = nullptr;
        engine::Text* topScoreText = nullptr;
        engine::Text* listTitleText = nullptr;
        std::vector<Row> rows;
        engine::GameObject* emptyObj = nullptr;
        engine::Text* emptyText = nullptr;
        engine::GameObject* noticeObj = nullptr;
        engine::Text* noticeText = nullptr;
        // Medals of places 1 to 3, and the plain badge of the rest.
        std::array<engine::Sprite, 3> medalSprite{};
        engine::Sprite badgeSprite;
        platform::GameServices* services = nullptr;
        const platform::NumberFormat* numbers = nullptr;
        const platform::SystemLanguage* language = nullptr; // the dates' language; English without one
        const platform::Translations* translations = nullptr; // the screen's words
        engine::FontLibrary* fonts = nullptr; // shrinks a word that would run over its box
        platform::ScoreClient* scores = nullptr; // the shared board; none: this machine's
        // The foot line's ink for the player's own best; a refused one keeps the notice's.
        engine::Color ownInk = engine::Color::Black();
    };
    // Also makes the date format of the language, and takes the captions' sizes as the
    // largest they are drawn.
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    LeaderboardUI();
    ~LeaderboardUI() override;

    void ShowLeaderboard(const std::string& boardId);
    void ShowAchievements();
    // "LEADERBOARD_CLOSE" slides the screen away.
    void OnTouchButton(const std::string& name);

    bool IsOpen() const;
    Page ShownPage() const { return m_page; }
    // The page, the top score, the rows and the notice as shown; null while closed.
    nlohmann::json DumpState() const;

private:
    void Open(Page page);
    void ShowScores(bool success, const std::vector<platform::LeaderboardScore>& scores);
    void ShowTop(bool success, const std::vector<platform::LeaderboardScore>& scores);
    void ShowShared(const std::string& boardId);
    // The foot line of the shared page: the player's best sent and what became of it.
    void ShowOwn(const std::string& boardId);
    void ShowAchievementList(bool success, const std::vector<platform::AchievementProgress>& list);
    void ClearRows();
    std::string Grouped(long long value) const;
    std::string Date(int64_t seconds) const;
    // Sets `text` to the word `type`, as large as its box lets it be.
    void SetWord(engine::Text* text, CustomEnum::LanguageTextType type);
    void SetFitted(engine::Text* text, const std::string& shown);

    Parts m_parts;
    std::unique_ptr<platform::DateFormat> m_dates;
    std::map<const engine::Text*, float> m_wordSize;
    Page m_page = Page::LEADERBOARD;
    engine::Color m_noticeInk = engine::Color::Black();
    // Each opening counts up, so the answers of an earlier opening change nothing.
    std::shared_ptr<int> m_opening = std::make_shared<int>(0);
};
