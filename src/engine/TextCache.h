#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Text.h"

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class FontLibrary;
class SdlRenderer;

// The rendered pictures of the texts on screen, one per Text component. A picture is made
// again only when something that changes how it looks changed: the string, size, style,
// colour (not its alpha, which the renderer applies when drawing), line alignment,
// wrapping width, outline, shadow, or the pixel scale. Pictures of texts not drawn for a
// while are dropped.
class TextCache {
public:
    // A text's picture: its lines, outlined and shadowed, in real pixels. The text itself
    // sits `padLeft`/`padTop` into the picture and is `contentWidth` x `contentHeight`.
    struct Block {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0;
        int height = 0;
        int padLeft = 0;
        int padTop = 0;
        int contentWidth = 0;
        int contentHeight = 0;

        // Where the picture's top-left corner goes for the text aligned in `rect`, both in
        // design pixels, with `pixelScale` real pixels to the design pixel.
        Vec2 TopLeft(const Rect& rect, Text::Align align, float pixelScale) const;
    };

    explicit TextCache(SdlRenderer& renderer);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    void SetFonts(FontLibrary* fonts);
    // The picture of `text` laid out for a rectangle `rectWidth` design pixels wide;
    // nullptr when there is nothing to draw.
    const Block* Get(const Text& text, float rectWidth, float pixelScale);
    // Called once a frame after drawing.
    void EndFrame();
    void Clear();

    // How many pictures were made so far.
    unsigned long long Renders() const { return m_renders; }
    size_t Size() const { return m_entries.size(); }

private:
    struct Key {
        std::string text;
        float fontSize = 0;
        float r = 0, g = 0, b = 0;
        int lineAlign = 0; // 0 left, 1 centre, 2 right
        int style = 0;
        int wrapWidth = -1; // real pixels; -1 without wrapping
        Color outline = Color::Clear();
        float outlineWidth = 0;
        Color shadow = Color::Clear();
        float pixelScale = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        Block block;
        bool empty = true;
        unsigned long long lastUsed = 0;
    };
    static Key KeyOf(const Text& text, float rectWidth, float pixelScale);
    bool Render(const Key& key, Block& out);

    SdlRenderer& m_renderer;
    FontLibrary* m_fonts = nullptr;
    std::unordered_map<const Text*, Entry> m_entries;
    unsigned long long m_frame = 0;
    unsigned long long m_renders = 0;
};

} // namespace engine
