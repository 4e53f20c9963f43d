#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace JsonData {

// The localised text resource: per text type, one text for each of the five language slots
// (default, Korean, Japanese, traditional Chinese, simplified Chinese).
struct LanguageJson {
    std::vector<std::string> comm_moregames;
    std::vector<std::string> comm_err;
    std::vector<std::string> comm_err_ads;
    std::vector<std::string> share_result;
    std::vector<std::string> exit_game;
    std::vector<std::string> shop_buy_ask;
    std::vector<std::string> page_not_opened;
    std::vector<std::string> address_copied;
    std::vector<std::string> undo_none;
    std::vector<std::string> game_unreadable;
};

// Fills the members present by name. A member that is there but not an array of texts
// throws nlohmann::json::exception; a missing one stays empty for the caller to judge.
inline void from_json(const nlohmann::json& j, LanguageJson& record)
{
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "the language texts must be a JSON object", &j);
    auto member = [&j](const char* name, std::vector<std::string>& out) {
        if (auto it = j.find(name); it != j.end())
            it->get_to(out);
    };
    member("comm_moregames", record.comm_moregames);
    member("comm_err", record.comm_err);
    member("comm_err_ads", record.comm_err_ads);
    member("share_result", record.share_result);
    member("exit_game", record.exit_game);
    member("shop_buy_ask", record.shop_buy_ask);
    member("page_not_opened", record.page_not_opened);
    member("address_copied", record.address_copied);
    member("undo_none", record.undo_none);
    member("game_unreadable", record.game_unreadable);
}

} // namespace JsonData
