#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens web pages in the system browser. Only http and https addresses with a host are
// opened; anything else (file:, javascript:, intent:, an empty text, an address with spaces
// or control characters) is refused and logged, since addresses also come from downloaded
// documents.
class Browser {
public:
    virtual ~Browser() = default;

    // True when the address was handed to the browser.
    bool Open(std::string_view url);

    static bool IsAllowed(std::string_view url);

protected:
    // Called only with allowed addresses.
    virtual bool Launch(const std::string& url) = 0;
    // Told of each address refused (already logged).
    virtual void Refused(const std::string&) {}
};

} // namespace platform
