#pragma once

// Runs code that might block for ever (opening a FIFO, say) in a child process, so that a
// fault fails the test instead of hanging it. The time is a guard, not a measure of speed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// The child's exit code (what `body` returned), 128 + the signal when one ended it, or -1
// when it had not ended after `seconds` and was killed.
inline int ExitCodeWithin(const std::function<int()>& body, int seconds = 60)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -2;
    if (pid == 0)
        _exit(body());
    int status = 0;
    for (int tenths = 0; waitpid(pid, &status, WNOHANG) == 0; ++tenths) {
        if (tenths >= seconds * 10) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(100'000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace testsupport
