#pragma once

#include "core/KeyFwd.h"
#include "platform/Translations.h"

#include <string>

// The game's texts by type, in the device's language: each LanguageTextType is the text of
// the language files whose id is the member's name in lower case (COMM_ERR: "comm_err").
// The language is worked out anew at every lookup, so a change of the system language
// shows at once; a text missing from the language is the English one, and without any
// texts every lookup gives the empty text.
class LanguageText {
public:
    using Args = platform::Translations::Args;

    explicit LanguageText(const platform::Translations& translations);

    // The tag of the language file in use: "en", "ko", "zh-Hant", "pt-BR", ...
    std::string GetLanguage() const;
    // The text as written in the file, placeholders and all ("... {N} ... {URL}").
    std::string GetText(CustomEnum::LanguageTextType type) const;
    // The text with its placeholders filled.
    std::string GetText(CustomEnum::LanguageTextType type, const Args& args) const;

    // "comm_err" for COMM_ERR; empty for a number that is no member.
    static std::string Id(CustomEnum::LanguageTextType type);
    // For a component wired with the texts service alone: the same lookup, or the empty
    // text without the service.
    static std::string Get(
        const platform::Translations* translations, CustomEnum::LanguageTextType type, const Args& args = {});

private:
    const platform::Translations& m_translations;
};
