/*
 * Parses sound definitions on the calling thread, gives each a clip of known length, and has a
 * worker thread per loaded batch fill in the samples. Both load calls add to m_entries and then
 * pass their new entries to StartRendering. From there the definition belongs to the worker, while
 * other code uses the clip, whose ready flag marks the handover. Names are unique: the first sound
 * loaded under a name stays.
 */
#include "engine/AudioLibrary.h"

#include "engine/AudioClip.h"
#include "engine/Synth.h"
#include "engine/SynthDefinition.h"

#include <SDL_log.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

// Shared by m_entries and the worker's batch. After rendering has started, a definition must not
// be read outside the worker, which clears its notes without a lock.
struct AudioLibrary::Entry {
    SynthDefinition definition;
    std::shared_ptr<AudioClip> clip;
};

AudioLibrary::AudioLibrary(Samples samples) : m_samples(samples) {}

AudioLibrary::~AudioLibrary() {
    // The flag must be set before joining, or the join would wait for the whole batch to render.
    // The workers use members of this object, so they have to finish before it goes.
    m_stop = true;
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

int AudioLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code forms report failures without throwing. An error midway leaves the loop too,
    // and the files found so far are then dropped.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (error) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sound folder %s cannot be read (%s): the game runs without sound",
                     folder.string().c_str(), error.message().c_str());
        return 0;
    }
    // Directory order is unspecified; sorting gives the same load order and the same Names() each
    // time.
    std::sort(files.begin(), files.end());

    std::vector<std::shared_ptr<Entry>> batch;
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        if (Find(name) != nullptr) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sound %s: a sound called '%s' is already loaded; skipped",
                         file.string().c_str(), name.c_str());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves the stream in a failed state, caught here.
        if (!in) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sound %s cannot be read; skipped", file.string().c_str());
            continue;
        }
        // The try block sits inside the loop so that one broken file doesn't stop the rest. An
        // entry is stored after parsing has succeeded, so a failed one leaves nothing behind.
        try {
            auto entry = std::make_shared<Entry>();
            entry->definition = SynthDefinition::ParseText(text.str(), name);
            entry->clip = std::make_shared<AudioClip>(name, entry->definition.frameCount);
            batch.push_back(entry);
            m_entries.push_back(entry);
        } catch (const std::exception& problem) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sound %s is broken and was skipped: %s", file.string().c_str(),
                         problem.what());
        }
    }
    const int added = static_cast<int>(batch.size());
    StartRendering(std::move(batch));
    return added;
}

bool AudioLibrary::LoadText(const std::string& name, const std::string& json) {
    if (Find(name) != nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "a sound called '%s' is already loaded", name.c_str());
        return false;
    }
    try {
        auto entry = std::make_shared<Entry>();
        entry->definition = SynthDefinition::ParseText(json, name);
        entry->clip = std::make_shared<AudioClip>(name, entry->definition.frameCount);
        m_entries.push_back(entry);
        StartRendering({entry});
        return true;
    } catch (const std::exception& problem) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sound '%s' is broken: %s", name.c_str(), problem.what());
        return false;
    }
}

std::shared_ptr<AudioClip> AudioLibrary::Find(const std::string& name) const {
    for (const auto& entry : m_entries) {
        if (entry->clip->Name() == name) {
            return entry->clip;
        }
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioLibrary::Get(const std::string& name) const {
    auto clip = Find(name);
    // Remembering the name keeps a sound that is requested over and over from filling the log.
    if (!clip && std::find(m_missingLogged.begin(), m_missingLogged.end(), name) == m_missingLogged.end()) {
        m_missingLogged.push_back(name);
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no sound called '%s' is loaded: it stays silent", name.c_str());
    }
    return clip;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : m_entries) {
        names.push_back(entry->clip->Name());
    }
    return names;
}

bool AudioLibrary::IsReady() const {
    if (m_samples == Samples::LENGTHS_ONLY) {
        return true;
    }
    // A library with no entries counts as ready, since all_of is true for an empty range.
    return std::all_of(m_entries.begin(), m_entries.end(), [](const auto& entry) { return entry->clip->IsReady(); });
}

void AudioLibrary::WaitUntilReady() const {
    // No samples arrive in this mode, so waiting on a clip would block for ever.
    if (m_samples == Samples::LENGTHS_ONLY) {
        return;
    }
    for (const auto& entry : m_entries) {
        entry->clip->WaitUntilReady();
    }
}

void AudioLibrary::StartRendering(std::vector<std::shared_ptr<Entry>> batch) {
    if (m_samples == Samples::LENGTHS_ONLY) {
        for (const auto& entry : batch) {
            entry->definition = SynthDefinition{}; // the clip holds the length
        }
        return;
    }
    if (batch.empty()) {
        return;
    }
    // Short effects first: they are the first to be asked for.
    std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        // With 44100 and 4410 frames the second goes first; equal lengths keep their load order.
        return a->definition.frameCount < b->definition.frameCount;
    });
    // The captured shared pointers keep the entries alive for the worker. Capturing this works
    // because the destructor joins the thread.
    m_workers.emplace_back([this, batch = std::move(batch)] {
        const auto begin = std::chrono::steady_clock::now();
        for (const auto& entry : batch) {
            std::vector<std::int16_t> samples;
            // After a stop the loop still visits the remaining entries but skips rendering, so
            // each clip gets silence and becomes ready.
            if (!m_stop) {
                samples = Synth::Render(entry->definition, &m_stop);
            }
            if (samples.empty()) {
                // Stopped: silence, so nothing waits for ever.
                samples.assign(static_cast<std::size_t>(entry->clip->FrameCount()) * AudioClip::CHANNELS, 0);
            }
            entry->clip->SetSamples(std::move(samples));
            entry->definition.notes = {}; // only the length is needed from here on
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        // Each load has its own worker, and several may finish together, so the sum is atomic.
        m_renderSeconds.fetch_add(spent.count());
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%zu sounds synthesised in %.0f ms", batch.size(),
                    spent.count() * 1000.0);
    });
}

} // namespace engine
