#pragma once

#include "platform/TextResource.h"

namespace platform {

// Text resources as JSON files under the asset folder: "lang/en" is <assets>/lang/en.json. Paths must stay inside the
// folder: absolute paths,
// "." or ".." parts, backslashes, empty parts and NUL bytes are refused, and so is a file
// that a symbolic link places outside it.
class AssetTextResource : public TextResource {
public:
    explicit AssetTextResource(std::string assetDir);

    std::optional<std::string> Load(std::string_view path) const override;
    std::string Locate(std::string_view path) const override;

    static bool IsSafePath(std::string_view path);

private:
    std::string m_assetDir;
};

} // namespace platform
