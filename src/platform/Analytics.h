#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The analytics back end's own answer to its readiness check.
enum class DependencyStatus : int32_t {
    AVAILABLE = 0,
    UNAVAILABLE_DISABLED,   // analytics is switched off by configuration
    UNAVAILABLE_PERMISSION, // the back end cannot store what it is given
    UNAVAILABLE_OTHER,      // no answer yet, or a failure of another kind
};

// The analytics SDK as the game sees it. Logging never waits for the readiness check: an
// event sent before the check ends is kept like any other.
class Analytics {
public:
    using Parameter = std::pair<std::string, std::string>;

    virtual ~Analytics() = default;

    // Starts the readiness check and returns at once. `onDone` (may be empty) runs once, on
    // the check's own thread, with the answer; it must not touch main-thread state. Only the
    // first call starts a check; later ones are ignored.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    // The check's answer once it has finished, nothing before: the main thread polls this
    // each frame to take the answer over safely.
    virtual std::optional<DependencyStatus> DependencyResult() const = 0;

    // Collection is on from the start, as in the SDK's default configuration; while it is
    // off, events are dropped. Callable from any thread.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool IsCollectionEnabled() const = 0;

    virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {}) = 0;
};

} // namespace platform
