#pragma once

#include <string_view>

namespace engine {
struct Vec3;
struct Color;
}

// The game's debug log: messages go unchanged to the platform log (SDL's), as information,
// errors or warnings. A context names the object the message is about and is shown in
// front of it. Messages are never read as format strings.
class DebugLog {
public:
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
