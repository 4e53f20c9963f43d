#pragma once

#include "core/KeyFwd.h"



#include <string>
#include <vector>

namespace platform {
class TextResource;
class SystemLanguage;
struct LocaleParts;
}

// The few texts shown in the device's language (dialog messages, the share message, the
// cross-promotion description), read once from the resource "JsonData/LanguageText".
// The language slot is worked out anew at every lookup, so a change of the system language
// shows at once. A missing, malformed or incomplete resource leaves the table empty and
// every lookup gives the empty text.
class LanguageText {
public:
    static constexpr const char* RESOURCE_PATH = "JsonData/LanguageText";
    // Slots: 0 default, 1 Korean, 2 Japanese, 3 traditional Chinese, 4 simplified Chinese.
    static constexpr int LANGUAGE_COUNT = 5;

    LanguageText(const platform::TextResource& resources, const platform::SystemLanguage& language);

    int GetLanguage() const;
    std::string GetText(CustomEnum::LanguageTextType type) const;

    // Chinese goes by its script when one is given and otherwise by its region; Chinese
    // with neither (or an unknown region) takes the default slot.
    static int SlotOf(const platform::LocaleParts& locale);

private:
    const platform::SystemLanguage& m_language;
    std::vector<std::vector<std::string>> m_textList;
};
