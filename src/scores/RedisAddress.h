#pragma once

#include <optional>
#include <string>

namespace scores {

// A host and port, written HOST:PORT ([V6]:PORT for an IPv6 address).
struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;

    std::string Text() const
    {
        const bool v6 = host.find(':') != std::string::npos;
        return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
    }
    static std::optional<RedisAddress> Parse(const std::string& text);
    bool operator==(const RedisAddress&) const = default;
};

} // namespace scores
