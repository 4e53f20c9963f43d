#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Every configuration value of the game, each with a built-in default, a type and a range.
// Precedence, lowest first: the default, the environment variable TILEHAVEN_<NAME>,
// then Set() (the command line's --set NAME=VALUE). Values are checked where they enter:
// an unknown name or a value outside the setting's range is refused, so a typo never
// passes silently, and everything inside reads a value it can trust.
class Settings {
public:
    struct Entry {
        const char* name;
        const char* defaultValue;
        const char* description;
        const char* takes;  // what a value must be, for --help and for refusals
        bool secret;        // its value is never shown, not even the default
        std::function<bool(const std::string&)> accepts;
    };

    // Reads the environment once; later changes to it are not seen. A variable holding a
    // value the setting does not take is not used (the setting keeps its default) and is
    // listed in EnvironmentProblems().
    Settings();

    // False (and nothing changes) when the name is not a known setting or the value is not
    // one it takes.
    bool Set(const std::string& name, const std::string& value);
    // The current text of a known setting; the empty text for an unknown name.
    std::string Get(const std::string& name) const;
    int GetInt(const std::string& name, int fallback) const;
    // "1", "true", "yes" and "on" (any case) are true; everything else is false.
    bool GetBool(const std::string& name) const;
    static bool IsKnown(const std::string& name);
    // `folder` taken from the working folder when it is relative, so that a data folder is
    // absolute from where it enters: the picture cache's file:// addresses and every path
    // built from it need that. Empty stays empty; an absolute folder is kept as given.
    static std::string AbsoluteFolder(const std::string& folder);

    // Why `value` cannot be given to the setting `name`, naming the setting and what it
    // takes; empty when it can. A secret's value is not repeated.
    static std::string Problem(const std::string& name, const std::string& value);
    // One message for each TILEHAVEN_* variable that was refused at construction.
    const std::vector<std::string>& EnvironmentProblems() const { return m_environmentProblems; }

    // The folder for saves and caches, always absolute, created on first use; ends without a
    // slash. Unless
    // DATA_DIR names one, $XDG_DATA_HOME/tilehaven or else $HOME/.local/share/tilehaven, each
    // only when the variable holds an absolute path. Empty when none of them does; `problem`
    // then says why.
    std::string DataDir(std::string* problem = nullptr) const;
    // The folder holding svg/, anim/, audio/ and lang/: ASSET_DIR, or else the one found
    // beside the program (AssetLocation); empty when there is none.
    std::string AssetDir() const;

    static const std::vector<Entry>& Table();

private:
    static const Entry* Find(const std::string& name);
    // The text kept for an accepted value: the data folder made absolute, the rest as given.
    static std::string Stored(const std::string& name, const std::string& value);

    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_environmentProblems;
};

} // namespace platform
