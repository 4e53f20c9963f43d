#pragma once

#include <optional>
#include <string>

namespace engine {

// Whether OpenGL on this display would be drawn by the CPU (Mesa's llvmpipe and the like),
// in which case SDL's own software renderer costs less, decided without making an OpenGL
// context to throw away: loading a CPU rasteriser alone takes a tenth of a second and
// tens of megabytes. With no GPU device on the machine OpenGL can only be drawn by the
// CPU. Otherwise the answer of a past probe is remembered in a file, one line for each
// display, under a key of what could change it: the video driver and display, the GL
// driver's environment variables, the GPU devices, the files of the GL libraries and the
// display server's socket (a new server, a driver update or another GPU makes a new key,
// and so a new probe).
class RendererChoice {
public:
    enum class Verdict { SOFTWARE, ACCELERATED };

    // `file` may be empty: nothing is remembered. `gpuDevice`: whether the machine has a
    // device a GPU driver could draw with (tests say so or not).
    RendererChoice(std::string file, const std::string& videoDriver, bool gpuDevice = HasGpuDevice());

    // The answer known without a probe, if any.
    std::optional<Verdict> Known() const;
    // Keeps the answer of a probe for this display. False when the file cannot be written
    // (the next start probes again).
    bool Remember(Verdict verdict) const;

    const std::string& Key() const { return m_key; }
    // Whether the machine has a device a GPU driver could draw with.
    static bool HasGpuDevice();

private:
    static std::string KeyOf(const std::string& videoDriver);

    std::string m_file;
    std::string m_key;
    bool m_gpuDevice;
};

} // namespace engine
