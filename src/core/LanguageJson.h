/*
 * Carries the localised texts from parsed JSON into one vector per text type. The JSON library
 * finds from_json by argument-dependent lookup when a caller asks for get<LanguageJson>(), so the
 * function has to stay in the namespace of the record. It judges neither missing members nor the
 * number of texts in each; LanguageText checks both before it uses the record.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace JsonData {

// The localised text resource: per text type, one text for each of the five language slots
// (default, Korean, Japanese, traditional Chinese, simplified Chinese).
struct LanguageJson {
    // A new text needs a field here, a member line in from_json, and an entry in both lists of
    // LanguageText.cpp: the completeness check and the pushes that fix its row.
    std::vector<std::string> comm_moregames;
    std::vector<std::string> comm_err;
    std::vector<std::string> comm_err_ads;
    std::vector<std::string> share_result;
    std::vector<std::string> exit_game;
    std::vector<std::string> shop_buy_ask;
    std::vector<std::string> page_not_opened;
    std::vector<std::string> address_copied;
    std::vector<std::string> undo_none;
    std::vector<std::string> stats_menu;
    std::vector<std::string> stats_title;
    std::vector<std::string> stats_games;
    std::vector<std::string> stats_best_score;
    std::vector<std::string> stats_best_tile;
    std::vector<std::string> stats_average;
    std::vector<std::string> stats_median;
    std::vector<std::string> stats_longest;
    std::vector<std::string> stats_coins_earned;
    std::vector<std::string> stats_coins_spent;
    std::vector<std::string> stats_time_played;
    std::vector<std::string> stats_last_scores;
    std::vector<std::string> stats_best_tiles;
    std::vector<std::string> stats_tiles_made;
    std::vector<std::string> stats_empty;
    std::vector<std::string> stats_not_kept;
    std::vector<std::string> stats_hours;
    std::vector<std::string> stats_minutes;
    std::vector<std::string> stats_seconds;
    std::vector<std::string> game_unreadable;
    std::vector<std::string> scores_shared;
    std::vector<std::string> score_verified;
    std::vector<std::string> score_waiting;
    std::vector<std::string> score_refused;
};

// Fills the members present by name. A member that is there but not an array of texts
// throws nlohmann::json::exception; a missing one stays empty for the caller to judge.
inline void from_json(const nlohmann::json& j, LanguageJson& record)
{
    // Calling find on an array or a number just reports "not found", so without this test such a
    // document would pass as a record with every member empty. The exception has the type that a
    // badly typed member raises, so one catch covers both.
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "the language texts must be a JSON object", &j);
    // An array replaces the vector's content. A throw leaves the members read earlier filled, so a
    // record must not be used after an exception.
    auto member = [&j](const char* name, std::vector<std::string>& out) {
        if (auto it = j.find(name); it != j.end())
            it->get_to(out);
    };
    // The order of these calls does not matter for the result, since each looks up its own key; it
    // only decides which of several badly typed members is reported.
    member("comm_moregames", record.comm_moregames);
    member("comm_err", record.comm_err);
    member("comm_err_ads", record.comm_err_ads);
    member("share_result", record.share_result);
    member("exit_game", record.exit_game);
    member("shop_buy_ask", record.shop_buy_ask);
    member("page_not_opened", record.page_not_opened);
    member("address_copied", record.address_copied);
    member("undo_none", record.undo_none);
    member("stats_menu", record.stats_menu);
    member("stats_title", record.stats_title);
    member("stats_games", record.stats_games);
    member("stats_best_score", record.stats_best_score);
    member("stats_best_tile", record.stats_best_tile);
    member("stats_average", record.stats_average);
    member("stats_median", record.stats_median);
    member("stats_longest", record.stats_longest);
    member("stats_coins_earned", record.stats_coins_earned);
    member("stats_coins_spent", record.stats_coins_spent);
    member("stats_time_played", record.stats_time_played);
    member("stats_last_scores", record.stats_last_scores);
    member("stats_best_tiles", record.stats_best_tiles);
    member("stats_tiles_made", record.stats_tiles_made);
    member("stats_empty", record.stats_empty);
    member("stats_not_kept", record.stats_not_kept);
    member("stats_hours", record.stats_hours);
    member("stats_minutes", record.stats_minutes);
    member("stats_seconds", record.stats_seconds);
    member("game_unreadable", record.game_unreadable);
    member("scores_shared", record.scores_shared);
    member("score_verified", record.score_verified);
    member("score_waiting", record.score_waiting);
    // A key of the document without a line here is ignored, so a misspelt name shows up only as an
    // empty member.
    member("score_refused", record.score_refused);
}

} // namespace JsonData
