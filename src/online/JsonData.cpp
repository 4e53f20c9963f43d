#include "online/JsonData.h"

// Placeholder until the document work lands: no document is accepted.
namespace JsonData {

std::optional<OurgameJsonArray> ParseOurgames(const std::string&, std::string* problem)
{
    if (problem)
        *problem = "documents are not read yet";
    return std::nullopt;
}

std::optional<OurgameBannerJsonArray> ParseOurgameBanners(const std::string&, std::string* problem)
{
    if (problem)
        *problem = "documents are not read yet";
    return std::nullopt;
}

std::optional<GameBannerJsonArray> ParseGameBanners(const std::string&, std::string* problem)
{
    if (problem)
        *problem = "documents are not read yet";
    return std::nullopt;
}

} // namespace JsonData
