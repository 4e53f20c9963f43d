#pragma once

#include "platform/Browser.h"

namespace platform {

// The platform's own URL handler through SDL (xdg-open on the desktop, an intent on Android);
// the address is passed as one argument, never through a shell.
class SystemBrowser : public Browser {
protected:
    bool Launch(const std::string& url) override;
};

} // namespace platform
