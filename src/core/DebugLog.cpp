/*
 * Turns the logging calls into lines of SDL's application log category. The overloads of Log,
 * LogError and LogWarning, and a failed Assert, all go through Write, which puts the text together
 * and picks the SDL call for the level. SDL does the filtering by the priority that SetLevel
 * stores, so no level is kept here.
 */
#include "core/DebugLog.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace {

enum class Level { DEBUG, ERROR, WARNING };

void Write(Level level, std::string_view message, std::string_view context)
{
    std::string text;
    // SDL priorities grow with severity, so "at or below debug" means that debug lines are being
    // shown. This holds for errors and warnings too: their context also disappears at the quieter
    // levels.
    if (!context.empty() && SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION) <= SDL_LOG_PRIORITY_DEBUG) {
        // The 3 covers the two brackets and the space: context "Foo" with message "hi" makes the 8
        // characters of "[Foo] hi".
        text.reserve(context.size() + message.size() + 3);
        text.append("[").append(context).append("] ");
    }
    text.append(message);
    // A string_view need not end in a zero byte, so SDL gets the copy. Passing it through "%s"
    // keeps percent signs in a message literal.
    const char* t = text.c_str();
    switch (level) {
    case Level::DEBUG:
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", t);
        break;
    case Level::ERROR:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", t);
        break;
    case Level::WARNING:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", t);
        break;
    }
}

} // namespace

bool DebugLog::SetLevel(std::string_view name)
{
    static constexpr std::pair<std::string_view, SDL_LogPriority> levels[] = {
        {"error", SDL_LOG_PRIORITY_ERROR},
        {"warn", SDL_LOG_PRIORITY_WARN},
        {"info", SDL_LOG_PRIORITY_INFO},
        {"debug", SDL_LOG_PRIORITY_DEBUG},
    };
    // The match is exact and case-sensitive; "Warn" falls through to false and leaves the priority
    // alone.
    for (const auto& [levelName, priority] : levels) {
        if (name == levelName) {
            SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, priority);
            return true;
        }
    }
    return false;
}

void DebugLog::Log(std::string_view message)
{
    Write(Level::DEBUG, message, {});
}

void DebugLog::Log(std::string_view message, std::string_view context)
{
    Write(Level::DEBUG, message, context);
}

void DebugLog::LogError(std::string_view message)
{
    Write(Level::ERROR, message, {});
}

void DebugLog::LogError(std::string_view message, std::string_view context)
{
    Write(Level::ERROR, message, context);
}

void DebugLog::LogWarning(std::string_view message)
{
    Write(Level::WARNING, message, {});
}

void DebugLog::LogWarning(std::string_view message, std::string_view context)
{
    Write(Level::WARNING, message, context);
}

void DebugLog::DrawLine(const engine::Vec3&, const engine::Vec3&) {}

void DebugLog::DrawLine(const engine::Vec3&, const engine::Vec3&, const engine::Color&, float) {}

void DebugLog::DrawRay(const engine::Vec3&, const engine::Vec3&) {}

void DebugLog::DrawRay(const engine::Vec3&, const engine::Vec3&, const engine::Color&, float) {}

void DebugLog::Assert(bool condition)
{
    if (!condition)
        Write(Level::ERROR, "Assertion failed", {});
}

void DebugLog::Assert(bool condition, std::string_view message)
{
    if (!condition)
        Write(Level::ERROR, std::string("Assertion failed: ").append(message), {});
}

bool DebugLog::isDebugBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}
