/*
 * Splits an address at its last colon and accepts it only when a host and a whole port number from
 * 1 to 65535 are there.
 */
#include "scores/RedisAddress.h"

#include <charconv>

namespace scores {

std::optional<RedisAddress> RedisAddress::Parse(const std::string& text)
{
    // The last colon, because an IPv6 host has its own: "[::1]:6380" gives host "::1", without
    // brackets, and port 6380.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return std::nullopt;
        host = host.substr(1, host.size() - 2);
    }
    int port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, port);
    // Stopping short of the end refuses "6379x".
    if (ec != std::errc() || end != last || first == last || port < 1 || port > 65535)
        return std::nullopt;
    return RedisAddress{host, port};
}

} // namespace scores
