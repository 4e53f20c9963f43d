#pragma once

#include <string_view>

namespace engine {
struct Vec3;
struct Color;
}

// The game's debug log: messages go unchanged to the platform log (SDL's), as debug lines,
// errors or warnings. A context names the object the message is about; it is meant for
// developers and shown in front of the message only at the debug level. Messages are never
// read as format strings.
class DebugLog {
public:
    // How much reaches the log: "error", "warn" (the default of the game), "info" or
    // "debug", each including the ones before it. The level belongs to the platform log,
    // so it filters the game's other lines there too. False (and nothing changes) for any
    // other name.
    static bool SetLevel(std::string_view name);

    // A debug line: shown only at the debug level.
    static void Log(std::string_view message);
    static void Log(std::string_view message, std::string_view context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, std::string_view context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, std::string_view context);

    // Scene-view gizmos; the game has no scene view, so these draw nothing.
    static void DrawLine(const engine::Vec3& start, const engine::Vec3& end);
    static void DrawLine(const engine::Vec3& start, const engine::Vec3& end, const engine::Color& color,
                         float duration = 0.0f);
    static void DrawRay(const engine::Vec3& start, const engine::Vec3& direction);
    static void DrawRay(const engine::Vec3& start, const engine::Vec3& direction, const engine::Color& color,
                        float duration = 0.0f);

    // Logs an error when the condition is false and carries on; it never stops the game.
    static void Assert(bool condition);
    static void Assert(bool condition, std::string_view message);

    // True in builds made without NDEBUG.
    static bool isDebugBuild();

    DebugLog() = delete;
};
