/*
 * Opens web addresses in the system's browser and reports how each attempt ended through Finish.
 * On desktop Linux, Launch starts an opener program and records it, and CheckOpeners must be
 * called repeatedly to learn whether it worked, without ever blocking. On other platforms SDL
 * opens the address and Launch reports the result before it returns. Failures in either build go
 * through Failed, which offers the address on the clipboard instead.
 */
#include "platform/SystemBrowser.h"

#include "platform/Clipboard.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__)
#define TILEHAVEN_SPAWN_OPENER 1
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program; passing it to posix_spawn gives the opener the
// game's own environment.
extern char** environ;
#endif

namespace platform {

SystemBrowser::SystemBrowser() : SystemBrowser(Options{}) {}

SystemBrowser::SystemBrowser(Options options) : m_options(std::move(options)) {}

SystemBrowser::~SystemBrowser() = default;

// The outcome carries two separate problems: why the page did not open, and why the address could
// not be copied either.
void SystemBrowser::Failed(Ticket ticket, const std::string& url, const std::string& problem)
{
    Outcome outcome;
    outcome.url = url;
    outcome.problem = problem;
    if (m_options.clipboard)
        outcome.copied = m_options.clipboard->Put(url, outcome.clipboardProblem);
    else
        outcome.clipboardProblem = "no clipboard";
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "browser: could not open \"%s\": %s", Printable(url).c_str(),
                problem.c_str());
    Finish(ticket, std::move(outcome));
}

#ifdef TILEHAVEN_SPAWN_OPENER

// Returns the first match in PATH order, or an empty string. A name containing a slash is taken as
// a path and checked directly, without a search.
std::string SystemBrowser::FindOnPath(const std::string& program)
{
    auto runnable = [](const std::string& path) {
        struct stat st{};
        // The regular-file test matters because directories usually pass the X_OK check too.
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return runnable(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    // The fallback applies only when PATH is unset; a PATH that is set but empty has one empty
    // entry, so nothing is found.
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        // min turns "no more colons" into the end of the text, so the last entry needs no special
        // case. For "/a:/b" the entries end at 2 and 5, and start then becomes 6, past the size of
        // 5, which ends the loop.
        const size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, colon - start);
        start = colon + 1;
        // An empty entry means the working folder, which is no place to take a program from.
        if (dir.empty())
            continue;
        const std::string candidate = dir + "/" + program;
        if (runnable(candidate))
            return candidate;
    }
    return {};
}

void SystemBrowser::Launch(Ticket ticket, const std::string& url)
{
    const std::string& opener = m_options.opener;
    const std::string path = FindOnPath(opener);
    if (path.empty()) {
        Failed(ticket, url, opener + " was not found on PATH (install xdg-utils, or a browser that provides it)");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener gets no input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The address is one argument of its own; no shell ever sees it.
    std::string arg0 = opener, arg1 = url;
    // argv takes pointers to writable characters, hence the local copies, which must outlive the
    // spawn call.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so strerror is given that
    // value.
    if (error != 0) {
        Failed(ticket, url, "cannot start " + path + ": " + std::strerror(error));
        return;
    }
    // Starting the opener does not yet mean the page opened, so nothing is reported here;
    // CheckOpeners settles it later.
    m_openers.push_back({int(pid), ticket, url, std::chrono::steady_clock::now(), false});
}

// Each opener is reported once: as opened if it exits with status 0 or is still running after
// settleSeconds, and as failed if it ends badly before that.
void SystemBrowser::CheckOpeners()
{
    struct Ended {
        Ticket ticket;
        std::string url;
        std::string problem; // empty: opened
    };
    std::vector<Ended> ended;
    const auto now = std::chrono::steady_clock::now();
    const std::string& opener = m_options.opener;
    for (auto it = m_openers.begin(); it != m_openers.end();) {
        int status = 0;
        const pid_t done = waitpid(pid_t(it->pid), &status, WNOHANG);
        if (done == 0) {
            if (!it->settled && std::chrono::duration<float>(now - it->started).count() >= m_options.settleSeconds) {
                // The entry stays in the list after being reported so that waitpid can still
                // collect the process when it ends; otherwise it would remain a zombie. Its later
                // exit status is ignored.
                it->settled = true;
                ended.push_back({it->ticket, it->url, {}});
            }
            ++it;
            continue;
        }
        if (!it->settled) {
            std::string problem;
            if (done < 0)
                problem = "lost track of " + opener + " (" + std::strerror(errno) + ")";
            else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                problem = opener + " exited with status " + std::to_string(WEXITSTATUS(status));
            else if (WIFSIGNALED(status))
                problem = opener + " was ended by signal " + std::to_string(WTERMSIG(status));
            // An exit with status 0 matches none of the cases above, so the problem stays empty
            // and the page counts as opened.
            ended.push_back({it->ticket, it->url, problem});
        }
        it = m_openers.erase(it);
    }
    // Told after the walk: a listener may open another page.
    for (Ended& e : ended) {
        if (e.problem.empty()) {
            Outcome outcome;
            outcome.url = e.url;
            outcome.opened = true;
            Finish(e.ticket, std::move(outcome));
        } else {
            Failed(e.ticket, e.url, e.problem);
        }
    }
}

#else

std::string SystemBrowser::FindOnPath(const std::string&)
{
    return {};
}

void SystemBrowser::Launch(Ticket ticket, const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0) {
        Failed(ticket, url, std::string("the system could not open it: ") + SDL_GetError());
        return;
    }
    Outcome outcome;
    outcome.url = url;
    outcome.opened = true;
    Finish(ticket, std::move(outcome));
}

// Launch has already reported its result in this build, so there is no process to follow.
void SystemBrowser::CheckOpeners() {}

#endif

} // namespace platform
