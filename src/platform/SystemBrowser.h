#pragma once

#include "platform/Browser.h"

#include <chrono>
#include <string>
#include <vector>

namespace platform {

class Clipboard;

// The platform's own URL handler. On the Linux desktop it is the opener program (xdg-open),
// looked for on PATH at every page and started with the address as its one argument, never
// through a shell; the page opened when the opener exits with status 0, or is still running
// `settleSeconds` later (some openers stay until the browser they started is closed). It is
// watched without blocking: each Poll looks whether it has ended. Elsewhere it is SDL's
// handler (an intent on Android), which answers at once.
//
// A page that does not open leaves its address on the clipboard, when there is one, for the
// player to paste into a browser.
class SystemBrowser : public Browser {
public:
    struct Options {
        std::string opener = "xdg-open";
        float settleSeconds = 3;
        Clipboard* clipboard = nullptr;
    };
    SystemBrowser();
    explicit SystemBrowser(Options options);
    // Openers still running are left to finish on their own.
    ~SystemBrowser() override;

    // The opener's full path from PATH (or `program` itself when it holds a '/'); empty when
    // there is no executable file of that name.
    static std::string FindOnPath(const std::string& program);

protected:
    void Launch(Ticket ticket, const std::string& url) override;
    void CheckOpeners() override;

private:
    void Failed(Ticket ticket, const std::string& url, const std::string& problem);

    struct Opener {
        int pid = 0;
        Ticket ticket = 0;
        std::string url;
        std::chrono::steady_clock::time_point started;
        bool settled = false; // its outcome was told; only its exit is still awaited
    };
    Options m_options;
    std::vector<Opener> m_openers;
};

} // namespace platform
