/*
 * Works out a one-line key for the current display when the object is built, then looks up or
 * stores a verdict under it in a small text file. Each line of the file is a verdict word, a tab
 * and a key; Known reads that format and Remember writes it, so the two must change together. The
 * key is computed once, so a verdict is stored under the same key that Known looked for, even if
 * the environment changes in between.
 */
#include "engine/RendererChoice.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Lines kept in the file, the one being written included.
constexpr size_t kKeptDisplays = 8;
constexpr const char* kSoftware = "software";
constexpr const char* kAccelerated = "accelerated";

// A file's identity for the key: a new file in its place, or a rewrite, changes it.
std::string Stamp(const std::string& path)
{
    // A missing file stamps as "-", so its later appearance changes the key too.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "-";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The socket a display server listens on, where the display's name tells it.
std::string ServerSocket()
{
    // Wayland is asked first, so DISPLAY is not looked at when both are set. An absolute
    // WAYLAND_DISPLAY is the socket's path itself; otherwise it is a name inside XDG_RUNTIME_DIR.
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
        if (wayland[0] == '/')
            return wayland;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        return runtime ? std::string(runtime) + "/" + wayland : std::string();
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return {}; // a remote or unusual display: its name alone is the key
    // Only the display number names the socket: ":1.0" gives "1", hence /tmp/.X11-unix/X1.
    const std::string number(display + 1, display + 1 + std::strspn(display + 1, "0123456789"));
    return "/tmp/.X11-unix/X" + number;
}

std::string Clean(std::string text)
{
    // A newline inside a key would split its line and the key would never match again. The cast
    // keeps UTF-8 bytes, negative where char is signed, from counting as control characters.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

} // namespace

RendererChoice::RendererChoice(std::string file, const std::string& videoDriver, bool gpuDevice)
    : m_file(std::move(file)), m_key(KeyOf(videoDriver)), m_gpuDevice(gpuDevice)
{
}

bool RendererChoice::HasGpuDevice()
{
    std::error_code error;
    for (const char* folder : {"/dev/dri", "/dev"}) {
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            const bool dri = std::string(folder) == "/dev/dri" && (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0);
            // The digit is required because a GPU's node is numbered: "nvidia0" counts,
            // "nvidiactl" does not.
            const bool nvidia = std::string(folder) == "/dev" && name.rfind("nvidia", 0) == 0 && name.size() > 6 &&
                                std::isdigit(static_cast<unsigned char>(name[6]));
            if (dri || nvidia)
                return true;
        }
        error.clear();
    }
    return false;
}

std::string RendererChoice::KeyOf(const std::string& videoDriver)
{
    std::ostringstream key;
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    key << "video=" << videoDriver << " sdl=" << int(sdl.major) << "." << int(sdl.minor) << "." << int(sdl.patch);
    // A variable set to nothing still adds "NAME=", so it makes a different key from an unset one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                             "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES",
                             "LD_LIBRARY_PATH", "SDL_OPENGL_LIBRARY"})
        if (const char* value = std::getenv(name))
            key << " " << name << "=" << value;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error))
        key << " dri=" << it->path().filename().string();
    // Rewritten whenever libraries are installed or updated, a GL driver among them.
    key << " libraries=" << Stamp("/etc/ld.so.cache");
    if (const std::string socket = ServerSocket(); !socket.empty())
        key << " server=" << Stamp(socket);
    return Clean(key.str());
}

std::optional<RendererChoice::Verdict> RendererChoice::Known() const
{
    // Comes before the file, so a remembered ACCELERATED cannot win on a machine without a GPU
    // device.
    if (!m_gpuDevice)
        return Verdict::SOFTWARE;
    if (m_file.empty())
        return std::nullopt;
    std::ifstream in(m_file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.compare(tab + 1, std::string::npos, m_key) != 0)
            continue;
        const std::string verdict = line.substr(0, tab);
        if (verdict == kSoftware)
            return Verdict::SOFTWARE;
        if (verdict == kAccelerated)
            return Verdict::ACCELERATED;
    }
    return std::nullopt;
}

bool RendererChoice::Remember(Verdict verdict) const
{
    if (m_file.empty())
        return false;
    std::vector<std::string> others;
    {
        std::ifstream in(m_file);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            // Drops this key's old verdict, so a key has one line, and also lines without a tab.
            if (tab != std::string::npos && line.compare(tab + 1, std::string::npos, m_key) != 0)
                others.push_back(line);
        }
    }
    // New lines go last, so the front holds the oldest. With 10 others the first 3 go, leaving 7
    // and room for the new one.
    if (others.size() >= kKeptDisplays)
        others.erase(others.begin(), others.end() - (kKeptDisplays - 1));
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temporary = m_file + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : others)
            out << line << "\n";
        out << (verdict == Verdict::SOFTWARE ? kSoftware : kAccelerated) << "\t" << m_key << "\n";
        // A failed open or write shows here, before the rename, so the old file stays as it was.
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_file, error);
    if (!error)
        return true;
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace engine
