#pragma once

#include "platform/SystemLanguage.h"

namespace platform {

class Settings;

// The language the desktop session asks for, read on every call:
// the LANGUAGE setting when it is not empty; otherwise the locale of messages as gettext
// finds it (LC_ALL, then LC_MESSAGES, then LANG, with the first entry of the LANGUAGE
// priority list winning over them unless the locale is "C" or "POSIX"); when the
// environment names none, the first preferred locale SDL reports (the path phones take).
class EnvironmentLanguage : public SystemLanguage {
public:
    explicit EnvironmentLanguage(const Settings& settings);

    std::string Current() const override;
    // The LANGUAGE setting alone when it is set; otherwise, as gettext tries them, every
    // entry of the LANGUAGE priority list ("de:fr", unless the locale is "C" or "POSIX") and
    // then the locale of messages; without either, SDL's preferred locales in order.
    std::vector<std::string> Preferred() const override;

private:
    const Settings& m_settings;
};

} // namespace platform
