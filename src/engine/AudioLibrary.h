#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioClip;
struct SynthDefinition;

// The synthesised clips of a folder of sound definitions (NAME.json gives the clip "NAME").
// Loading reads and checks every definition at once, so each clip's length is known before
// the call returns, and renders the samples on a worker thread, shortest first; a clip
// played before it is ready starts sounding part-way in as soon as it is.
class AudioLibrary {
public:
    // LENGTHS_ONLY is for when nothing can be heard (no audio device): clips keep their
    // lengths, so timing is unchanged, but samples are never rendered and never arrive.
    enum class Samples { RENDER, LENGTHS_ONLY };

    explicit AudioLibrary(Samples samples = Samples::RENDER);
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;
    // Stops rendering at once if it is still running (within a few milliseconds, even in
    // the middle of a long clip); unrendered clips become silence.
    ~AudioLibrary();

    // Adds the definitions in `folder`; a missing folder or a broken file is logged with its
    // path and skipped. Returns how many clips were added.
    int LoadFolder(const std::filesystem::path& folder);
    // Adds one definition given as text (tests, tools); false and logged when it is broken.
    bool LoadText(const std::string& name, const std::string& json);

    // The clip called `name`; null, logged once per name, when there is none.
    std::shared_ptr<AudioClip> Get(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Every clip is rendered (always true without rendering: nothing is coming).
    bool IsReady() const;
    // Blocks until every clip is rendered (tools and tests).
    void WaitUntilReady() const;
    // Wall time the worker has spent rendering so far.
    double RenderSeconds() const { return m_renderSeconds.load(); }

private:
    struct Entry;

    std::shared_ptr<AudioClip> Find(const std::string& name) const;
    void StartRendering(std::vector<std::shared_ptr<Entry>> batch);

    Samples m_samples;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_renderSeconds{0.0};
    mutable std::vector<std::string> m_missingLogged;
};

} // namespace engine
