#include "core/LanguageText.h"

#include "core/TextKey.h"

#include <cctype>

LanguageText::LanguageText(const platform::Translations& translations)
    : m_translations(translations)
{
    // The player's file is read now, as the game starts, rather than when a first screen asks.
    m_translations.Tag();
}

std::string LanguageText::Id(CustomEnum::LanguageTextType type)
{
    std::string id(CustomEnum::Name(type));
    for (char& c : id)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

std::string LanguageText::Get(
    const platform::Translations* translations, CustomEnum::LanguageTextType type, const Args& args)
{
    const std::string id = Id(type);
    if (!translations || id.empty())
        return {};
    return translations->Text(id, args);
}

std::string LanguageText::GetLanguage() const
{
    return m_translations.Tag();
}

std::string LanguageText::GetText(CustomEnum::LanguageTextType type) const
{
    return Get(&m_translations, type);
}

std::string LanguageText::GetText(CustomEnum::LanguageTextType type, const Args& args) const
{
    return Get(&m_translations, type, args);
}
