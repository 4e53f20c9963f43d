/*
 * Serves texts from a map filled through Put and looked up by exact path.
 */
#pragma once

#include "platform/TextResource.h"

#include <map>
#include <string>

namespace platform {

// Text resources held in memory; for tests.
class MemoryTextResource : public TextResource {
public:
    // A second Put for the same path replaces the text.
    void Put(std::string path, std::string text) { m_texts[std::move(path)] = std::move(text); }

    std::optional<std::string> Load(std::string_view path) const override
    {
        auto it = m_texts.find(std::string(path));
        if (it == m_texts.end())
            return std::nullopt;
        return it->second;
    }
    // Doesn't look the path up, so it also answers for one that was never put.
    std::string Locate(std::string_view path) const override { return "memory:" + std::string(path); }

private:
    std::map<std::string, std::string> m_texts;
};

} // namespace platform
