/*
 * Loads the table of texts once, at construction, and answers lookups from it. The constructor
 * locates, loads and parses the resource, has Incomplete check the record, and only then fills
 * m_textList with one row per text type. A failure at one of these stages is logged and leaves the
 * list empty, which GetText answers with the empty text. The column comes from the locale:
 * GetLanguage asks m_language at each lookup and SlotOf turns the answer into a slot.
 */
#include "core/LanguageText.h"

#include "core/DebugLog.h"
#include "core/LanguageJson.h"
#include "core/TextKey.h"
#include "platform/SystemLanguage.h"
#include "platform/TextResource.h"

namespace {

// The resource is kept only when it is complete, so a lookup never reads past an array.
std::string Incomplete(const JsonData::LanguageJson& record)
{
    // Pointers spare a copy of the vectors. A member left out of this list would go unchecked, and
    // a row too short would then be read past its end by GetText.
    const std::pair<const char*, const std::vector<std::string>*> members[] = {
        {"comm_moregames", &record.comm_moregames},
        {"comm_err", &record.comm_err},
        {"comm_err_ads", &record.comm_err_ads},
        {"share_result", &record.share_result},
        {"exit_game", &record.exit_game},
        {"shop_buy_ask", &record.shop_buy_ask},
        {"page_not_opened", &record.page_not_opened},
        {"address_copied", &record.address_copied},
        {"undo_none", &record.undo_none},
        {"stats_menu", &record.stats_menu},
        {"stats_title", &record.stats_title},
        {"stats_games", &record.stats_games},
        {"stats_best_score", &record.stats_best_score},
        {"stats_best_tile", &record.stats_best_tile},
        {"stats_average", &record.stats_average},
        {"stats_median", &record.stats_median},
        {"stats_longest", &record.stats_longest},
        {"stats_coins_earned", &record.stats_coins_earned},
        {"stats_coins_spent", &record.stats_coins_spent},
        {"stats_time_played", &record.stats_time_played},
        {"stats_last_scores", &record.stats_last_scores},
        {"stats_best_tiles", &record.stats_best_tiles},
        {"stats_tiles_made", &record.stats_tiles_made},
        {"stats_empty", &record.stats_empty},
        {"stats_not_kept", &record.stats_not_kept},
        {"stats_hours", &record.stats_hours},
        {"stats_minutes", &record.stats_minutes},
        {"stats_seconds", &record.stats_seconds},
        {"game_unreadable", &record.game_unreadable},
        {"scores_shared", &record.scores_shared},
        {"score_verified", &record.score_verified},
        {"score_waiting", &record.score_waiting},
        {"score_refused", &record.score_refused},
    };
    // Stops at the first member with a wrong count and names it. Too many texts are refused like
    // too few, and a member missing from the resource is reported as holding 0.
    for (const auto& [name, texts] : members)
        if (texts->size() != static_cast<size_t>(LanguageText::LANGUAGE_COUNT))
            return std::string("\"") + name + "\" must hold " + std::to_string(LanguageText::LANGUAGE_COUNT) +
                   " texts but holds " + std::to_string(texts->size());
    // The empty text means that the record is complete.
    return {};
}

} // namespace

// A missing, malformed or incomplete resource is logged and ends the construction early, but the
// object stays usable. The resources are needed only here, while the language is kept for the
// lookups.
LanguageText::LanguageText(const platform::TextResource& resources, const platform::SystemLanguage& language)
    : m_language(language)
{
    // Fetched before loading so that each of the error messages below can say where the file was
    // expected.
    const std::string where = resources.Locate(RESOURCE_PATH);
    const std::optional<std::string> text = resources.Load(RESOURCE_PATH);
    if (!text) {
        DebugLog::LogError("language texts not found at " + where +
                               "; dialogs will show empty messages (reinstall the game's assets)",
                           "LanguageText");
        return;
    }

    JsonData::LanguageJson record;
    try {
        // Covers two kinds of failure: parse throws on broken syntax, and from_json on a member of
        // the wrong type. Both exceptions derive from the one caught here.
        record = nlohmann::json::parse(*text).get<JsonData::LanguageJson>();
    } catch (const nlohmann::json::exception& e) {
        DebugLog::LogError("language texts at " + where + " are not valid: " + e.what() +
                               "; dialogs will show empty messages",
                           "LanguageText");
        return;
    }
    // Has to pass before the first row is moved, so the table is either whole or empty.
    if (std::string why = Incomplete(record); !why.empty()) {
        DebugLog::LogError("language texts at " + where + " are incomplete: " + why +
                               "; dialogs will show empty messages",
                           "LanguageText");
        return;
    }

    // In the order of LanguageTextType.
    m_textList.push_back(std::move(record.comm_moregames));
    // Position is the only link between a text and its type: this second push becomes row 1, which
    // GetText returns for the type whose value is 1. Swapping two pushes, or leaving one out in
    // the middle, would show wrong texts without an error, because all rows have the same length.
    m_textList.push_back(std::move(record.comm_err));
    m_textList.push_back(std::move(record.comm_err_ads));
    m_textList.push_back(std::move(record.share_result));
    m_textList.push_back(std::move(record.exit_game));
    m_textList.push_back(std::move(record.shop_buy_ask));
    m_textList.push_back(std::move(record.page_not_opened));
    m_textList.push_back(std::move(record.address_copied));
    m_textList.push_back(std::move(record.undo_none));
    m_textList.push_back(std::move(record.stats_menu));
    m_textList.push_back(std::move(record.stats_title));
    m_textList.push_back(std::move(record.stats_games));
    m_textList.push_back(std::move(record.stats_best_score));
    m_textList.push_back(std::move(record.stats_best_tile));
    m_textList.push_back(std::move(record.stats_average));
    m_textList.push_back(std::move(record.stats_median));
    m_textList.push_back(std::move(record.stats_longest));
    m_textList.push_back(std::move(record.stats_coins_earned));
    m_textList.push_back(std::move(record.stats_coins_spent));
    m_textList.push_back(std::move(record.stats_time_played));
    m_textList.push_back(std::move(record.stats_last_scores));
    m_textList.push_back(std::move(record.stats_best_tiles));
    m_textList.push_back(std::move(record.stats_tiles_made));
    m_textList.push_back(std::move(record.stats_empty));
    m_textList.push_back(std::move(record.stats_not_kept));
    m_textList.push_back(std::move(record.stats_hours));
    m_textList.push_back(std::move(record.stats_minutes));
    m_textList.push_back(std::move(record.stats_seconds));
    m_textList.push_back(std::move(record.game_unreadable));
    m_textList.push_back(std::move(record.scores_shared));
    m_textList.push_back(std::move(record.score_verified));
    m_textList.push_back(std::move(record.score_waiting));
    // A type added at the end of the enum gets its push after this one. Until then its value lies
    // past the last row, and GetText gives the empty text for it.
    m_textList.push_back(std::move(record.score_refused));
}

// Picks the column of a row, always 0 to 4. The comparisons are exact, so "tw" is not taken for
// "TW".
int LanguageText::SlotOf(const platform::LocaleParts& locale)
{
    if (locale.language == "ko")
        return 1;
    if (locale.language == "ja")
        return 2;
    if (locale.language == "zh") {
        // A script outranks the region: "zh" with "Hans" and "TW" gives 4, the simplified texts.
        if (locale.script == "Hant")
            return 3;
        if (locale.script == "Hans")
            return 4;
        // The region is a fallback for a locale that names no script: "zh" with "HK" gives 3. Some
        // other script skips this and ends at the default slot.
        if (locale.script.empty()) {
            if (locale.region == "TW" || locale.region == "HK" || locale.region == "MO")
                return 3;
            if (locale.region == "CN" || locale.region == "SG")
                return 4;
        }
    }
    // Reached by every other language, and also by "zh" with neither a script nor a region listed
    // above.
    return 0;
}

int LanguageText::GetLanguage() const
{
    return SlotOf(m_language.Parts());
}

std::string LanguageText::GetText(CustomEnum::LanguageTextType type) const
{
    const auto row = static_cast<size_t>(CustomEnum::Value(type));
    // A negative enum value turns into a huge number in the cast to size_t, so this one comparison
    // refuses it as well.
    if (m_textList.empty() || row >= m_textList.size())
        return {};
    // The column needs no test of its own: Incomplete let only rows of LANGUAGE_COUNT texts
    // through, and SlotOf stays within the five slots.
    return m_textList[row][static_cast<size_t>(GetLanguage())];
}
