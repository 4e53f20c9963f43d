#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reading text that comes from outside (the command line, the environment, scripts) and
// quoting it back in messages. Numbers are plain decimal only, so "0x10", "1e3", "010",
// "inf" and "nan" are not numbers here, and a value out of range is refused, never wrapped
// or clamped.
class InputText {
public:
    // The text in single quotes, control characters and stray bytes escaped (\n, \x1b),
    // cut after `limit` characters with "..." so that a huge bad value never floods a
    // message.
    static std::string Quote(std::string_view text, size_t limit = 80);
    // The same without the quotes, for a whole message that may repeat outside text.
    static std::string Printable(std::string_view text, size_t limit);

    // An optional '-' and decimal digits, within [min, max].
    static std::optional<long long> Whole(std::string_view text, long long min, long long max);
    // Decimal digits only, within [0, max].
    static std::optional<unsigned long long> WholeUnsigned(std::string_view text, unsigned long long max);
    // An optional '-', digits and an optional fraction ("12", "-0.5"), within [min, max].
    static std::optional<double> Decimal(std::string_view text, double min, double max);

    InputText() = delete;
};

} // namespace platform
