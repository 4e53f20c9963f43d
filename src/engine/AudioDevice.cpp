#include "engine/AudioDevice.h"

#include "engine/AudioMixerOutput.h"
#include "engine/AudioOutput.h"

#include <SDL_loadso.h>
#include <SDL_log.h>

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

// libasound's error callback (alsa/error.h), reached without linking the library.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

// The errno value libasound passes is already in its text where it matters.
void AlsaToLog(const char* file, int line, const char* function, int /*err*/, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "ALSA %s:%d (%s): %s", file ? file : "?", line,
                 function ? function : "?", text);
}

void Unload(void* library) {
    if (library) {
        SDL_UnloadObject(library);
    }
}

// SDL loads libasound by this same name while it probes for a device, and so shares the
// copy loaded here, handler and all. Without libasound there is nothing to quieten.
std::unique_ptr<void, void (*)(void*)> QuietAlsa() {
    void* library = SDL_LoadObject("libasound.so.2");
    if (!library) {
        SDL_ClearError(); // a missing library is no error of the device's
        return {nullptr, Unload};
    }
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(SDL_LoadFunction(library, "snd_lib_error_set_handler"))) {
        set(&AlsaToLog);
    }
    return {library, Unload};
}

} // namespace

AudioDevice::AudioDevice(Mode mode) {
    if (mode == Mode::SOUND) {
        m_alsa = QuietAlsa();
        std::string error;
        m_output = AudioMixerOutput::Open(error);
        if (!m_output) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no audio device: the game runs silently (%s)",
                        error.c_str());
        }
    }
}

AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output) : m_output(std::move(output)) {}

AudioDevice::~AudioDevice() {
    m_channels.clear(); // channels halt their voices on the output, which must still exist
}

AudioChannel& AudioDevice::CreateChannel(const std::string& name) {
    if (AudioChannel* existing = FindChannel(name)) {
        return *existing;
    }
    // The channel refers to m_listener itself, so a listener set later also reaches existing
    // channels. Holding channels by unique_ptr keeps their addresses fixed when the vector grows,
    // which the returned references rely on.
    m_channels.push_back(std::make_unique<AudioChannel>(name, m_output.get(), m_listener));
    return *m_channels.back();
}

AudioChannel* AudioDevice::FindChannel(const std::string& name) const {
    for (const auto& channel : m_channels) {
        if (channel->Name() == name) {
            return channel.get();
        }
    }
    return nullptr;
}

void AudioDevice::Update(float realSeconds) {
    for (const auto& channel : m_channels) {
        channel->Update(realSeconds);
    }
    if (m_output) {
        m_output->Update();
    }
}

} // namespace engine
