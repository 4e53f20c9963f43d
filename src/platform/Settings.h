#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// Every configuration value of the game, each with a built-in default.
// Precedence, lowest first: the default, the environment variable TILEHAVEN_<NAME>,
// then Set() (the command line's --set NAME=VALUE). Unknown names are refused so a
// typo on the command line never passes silently.
class Settings {
public:
    struct Entry {
        const char* name;
        const char* defaultValue;
        const char* description;
    };

    // Reads the environment once; later changes to it are not seen.
    Settings();

    // False (and nothing changes) when the name is not a known setting.
    bool Set(const std::string& name, const std::string& value);
    // The current text of a known setting; the empty text for an unknown name.
    std::string Get(const std::string& name) const;
    int GetInt(const std::string& name, int fallback) const;
    // "1", "true", "yes" and "on" (any case) are true; everything else is false.
    bool GetBool(const std::string& name) const;
    bool IsKnown(const std::string& name) const;

    // The folder for saves and caches, created on first use; ends without a slash. Empty
    // when DATA_DIR is unset and the platform names no per-user folder (neither
    // XDG_DATA_HOME nor HOME set, or it cannot be made); `problem` then says why.
    std::string DataDir(std::string* problem = nullptr) const;
    // The folder holding svg/, anim/, audio/ and JsonData/.
    std::string AssetDir() const;

    static const std::vector<Entry>& Table();

private:
    std::map<std::string, std::string> m_values;
};

} // namespace platform
