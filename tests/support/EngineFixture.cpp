/*
 * Runs an engine in fixed frames for tests and cleans up after it. Each step first polls the web
 * client, if there is one, then advances the engine, then feeds the frame's unscaled time to the
 * audio device.
 */
#include "EngineFixture.h"

#include "platform/WebClient.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace testsupport {

namespace {

std::string FreshTempDir(const std::string& prefix)
{
    // One process can hold several fixtures at once.
    static std::atomic<int> counter{0};
    // The counter separates fixtures within one process, as in "host-4711-0" and "host-4711-1".
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace

EngineFixture::EngineFixture(const std::string& folderPrefix)
    : m_dataDir(folderPrefix.empty() ? std::string() : FreshTempDir(folderPrefix)),
      m_engine(std::make_unique<engine::Engine>())
{
    m_engine->GetTime().SetFixedStep(FRAME);
}

EngineFixture::~EngineFixture()
{
    m_engine.reset();
    if (!m_dataDir.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(m_dataDir, ec);
    }
}

void EngineFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Transfers move on before the frame, as in the game's main loop.
        if (m_services && m_services->web)
            m_services->web->Poll();
        m_engine->Step(FRAME);
        m_audio.Update(m_engine->GetTime().UnscaledDeltaTime());
    }
}

} // namespace testsupport
