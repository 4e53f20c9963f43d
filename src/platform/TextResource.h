#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Text resources shipped with the game, named by a path without extension relative to the
// resource root, such as "lang/en".
class TextResource {
public:
    virtual ~TextResource() = default;

    // The resource's text; nothing when it is missing, unreadable or the path is refused.
    virtual std::optional<std::string> Load(std::string_view path) const = 0;
    // Where the resource is looked for, for messages that tell a player or packager what
    // to fix.
    virtual std::string Locate(std::string_view path) const = 0;
};

} // namespace platform
