#pragma once

#include "platform/Clipboard.h"

namespace platform {

// The clipboard of the window's desktop through SDL. A run without a window (headless) has
// none, and says so.
class SdlClipboard : public Clipboard {
public:
    bool Put(const std::string& text, std::string& problem) override;
};

} // namespace platform
