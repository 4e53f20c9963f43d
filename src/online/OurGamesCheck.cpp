/*
 * Fetches the catalogue document when the controller's signal fires and parses it. A readable one
 * gives its sent count to the controller first and then goes out whole through m_onCatalogue.
 */
#include "online/OurGamesCheck.h"

#include "core/DebugLog.h"
#include "core/GameManager.h"
#include "online/JsonData.h"
#include "online/NetManager.h"
#include "online/ServerConfig.h"
#include "platform/WebRequest.h"

#include <optional>

void OurGamesCheck::Bind(const Parts& parts)
{
    m_parts = parts;
    if (m_parts.game)
        Keep(m_parts.game->m_onCheckOurGames.Connect([this] { Fetch(); }));
}

void OurGamesCheck::Fetch()
{
    if (!m_parts.net || !m_parts.settings)
        return;
    // The check stays quiet: a failed request ends in an empty error callback, which also keeps
    // NetManager from showing its dialog, and no loading indicator is asked for.
    m_parts.net->Get(
        ServerConfig::OURGAME_ADDRESS(*m_parts.settings),
        m_lifetime.Bind<platform::WebRequest&>([this](platform::WebRequest& request) { OnCatalogue(request.Text()); }),
        [](const std::string&) {}, false);
}

void OurGamesCheck::OnCatalogue(const std::string& body)
{
    std::string problem;
    const std::optional<JsonData::OurgameJsonArray> catalogue = JsonData::ParseOurgames(body, &problem);
    // A document that is no catalogue says nothing about the list's length.
    if (!catalogue) {
        DebugLog::LogWarning("the cross-promotion document cannot be read (" + problem + "); the badge stays as it is",
                             "GameManager");
        return;
    }
    if (m_parts.game)
        m_parts.game->OnOurGamesLength(catalogue->SentCount());
    m_onCatalogue.Emit(*catalogue);
}
