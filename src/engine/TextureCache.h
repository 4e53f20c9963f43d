#pragma once

#include <algorithm>
#include <map>

struct SDL_Texture;

namespace engine {

void DestroyCachedTexture(SDL_Texture* texture);

struct NoExtra { };

// Textures kept by a key, with the bookkeeping every such cache needs: each entry's pixels
// count against a budget, entries not drawn for `keepFrames` are freed (looked for once a
// second), and past the budget the least recently drawn go first. `Extra` carries what a
// cache keeps beside each texture.
template <typename Key, typename Extra = NoExtra> class TextureCache {
public:
    struct Entry : Extra {
        SDL_Texture* texture = nullptr;
        long long pixels = 0;
        unsigned long long lastUsed = 0;
    };

    TextureCache(long long budgetPixels, unsigned long long keepFrames)
        : m_budgetPixels(budgetPixels)
        , m_keepFrames(keepFrames)
    {
    }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache()
    {
        for (auto& [key, entry] : m_entries)
            DestroyCachedTexture(entry.texture);
    }

    // The entry kept for `key`, marked as drawn this frame; null when there is none.
    Entry* Find(const Key& key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        it->second.lastUsed = m_frame;
        return &it->second;
    }
    // Keeps `entry`, whose texture the cache then owns, freeing the least recently drawn
    // first while the budget would be passed.
    Entry& Put(const Key& key, Entry entry)
    {
        while (!m_entries.empty() && m_pixels + entry.pixels > m_budgetPixels) {
            auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
            Free(oldest);
        }
        entry.lastUsed = m_frame;
        m_pixels += entry.pixels;
        return m_entries[key] = std::move(entry);
    }
    // Once a frame. True in the frames that freed what had not been drawn for a while.
    bool EndFrame()
    {
        ++m_frame;
        if (m_frame % 60 != 0)
            return false;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            auto next = std::next(it);
            if (it->second.lastUsed + m_keepFrames < m_frame)
                Free(it);
            it = next;
        }
        return true;
    }
    // Whether a mark made at `frame` is older than what the cache keeps.
    bool Stale(unsigned long long frame) const { return frame + m_keepFrames < m_frame; }
    unsigned long long Frame() const { return m_frame; }
    size_t Count() const { return m_entries.size(); }

private:
    void Free(typename std::map<Key, Entry>::iterator it)
    {
        DestroyCachedTexture(it->second.texture);
        m_pixels -= it->second.pixels;
        m_entries.erase(it);
    }

    const long long m_budgetPixels;
    const unsigned long long m_keepFrames;
    std::map<Key, Entry> m_entries;
    long long m_pixels = 0;
    unsigned long long m_frame = 0;
};

} // namespace engine
