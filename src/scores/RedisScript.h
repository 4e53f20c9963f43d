#pragma once

#include <string>

namespace scores {

// A Lua script and the SHA-1 that EVALSHA names it by.
class RedisScript {
public:
    explicit RedisScript(std::string source);

    const std::string& Source() const { return m_source; }
    const std::string& Sha1() const { return m_sha1; }

private:
    std::string m_source;
    std::string m_sha1; // lowercase hex
};

} // namespace scores
