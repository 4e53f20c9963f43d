#pragma once

#include "platform/SystemLanguage.h"

#include <string>
#include <utility>

namespace platform {

// A system language that says what it was told; for tests and tools.
class FixedLanguage : public SystemLanguage {
public:
    explicit FixedLanguage(std::string locale = {}) : m_locale(std::move(locale)) {}

    std::string Current() const override { return m_locale; }
    void Set(std::string locale) { m_locale = std::move(locale); }

private:
    std::string m_locale;
};

} // namespace platform
