#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

// A reply of Redis, copied out of hiredis's own so that it outlives the connection.
struct RedisReply {
    enum class Type { NIL, STRING, INTEGER, ARRAY, STATUS, ERROR };

    Type type = Type::NIL;
    std::string text; // STRING, STATUS and ERROR
    long long integer = 0;
    std::vector<RedisReply> elements;

    bool IsNil() const { return type == Type::NIL; }
    bool IsError() const { return type == Type::ERROR; }
    // An error reply whose text begins with `prefix` (MOVED, ASK, NOSCRIPT, ...).
    bool IsError(const char* prefix) const { return IsError() && text.rfind(prefix, 0) == 0; }
};

// Redis cannot be reached, or answered what no command of ours asks for. The service turns
// it into "503 store unavailable"; nothing half-done is acknowledged.
class RedisUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace scores
