#pragma once

#include <filesystem>

// Makes `folder` (created when missing) the working folder for the life of the object and
// goes back afterwards: for tests of relative paths that must not touch the build tree.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& folder)
        : m_old(std::filesystem::current_path())
    {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~ScopedCwd() { std::filesystem::current_path(m_old); }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::filesystem::path m_old;
};
