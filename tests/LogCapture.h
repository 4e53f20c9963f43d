#pragma once

// Collects what is logged through SDL while alive, so a test can look for a message; the
// game's own lines are collected down to the debug level.

#include <SDL_log.h>

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&LogCapture::Write, this);
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_DEBUG);
    }
    ~LogCapture()
    {
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, m_previousPriority);
        SDL_LogSetOutputFunction(m_previous, m_previousData);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines contain `part`.
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    static void Write(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<LogCapture*>(self)->lines.emplace_back(message);
    }
    SDL_LogPriority m_previousPriority = SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION);
    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
};
