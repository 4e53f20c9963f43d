#pragma once

#include <memory>
#include <vector>

struct SDL_Texture;

namespace engine {

class DrawList;
class Engine;
class GameObject;
class Image;
class SpriteRenderer;
class SvgSpriteLibrary;
class Text;
class TextCache;
struct Camera;
struct Sprite;

// Turns the engine's scenes into one frame's DrawList, in drawing order: the world sprites
// of the persistent and the active scene by sorting order (ties keep scene order) through
// the active scene's camera, then the active scene's canvas in hierarchy order, the
// persistent scene's canvas, the fader layer and the dialog layer. Texts get their
// pictures from the cache here; pictures made for an old pixel scale are made anew.
//
// Within each top-level element of a canvas (a child of the canvas, the fader or the
// dialog layer), the branches that draw as overlays come after everything else of it, in
// their order: pictures that move over the rest (a coin over the islands) then never sit
// between pictures that stay, which can keep to the renderer's cached layer.
//
// Steps are marked ambient (idle motion) when they come from an object that moves
// ambient, or one under it, or from the skeleton of a clip animation that plays a looping
// clip: a looping clip is an idle loop (a character breathing, a coin bobbing).
class FrameLister {
public:
    struct Geometry {
        float scale = 1;       // frame pixels per logical pixel
        float rasterScale = 1; // the scale pictures and texts are made at
        int width = 0;         // of the frame, in pixels
        int height = 0;
    };

    explicit FrameLister(TextCache& texts) : m_texts(texts) {}

    void List(const Engine& engine, const Geometry& geometry, SvgSpriteLibrary* sprites, DrawList& out);

private:
    void DrawWorld(const Engine& engine, const Camera& camera);
    void DrawSprite(const GameObject& object, const SpriteRenderer& sprite, const Camera& camera, bool ambient);
    void DrawRoot(const GameObject& root);
    void DrawOwn(const GameObject& element, bool ambient);
    void DrawElements(const GameObject& element, bool ambient);
    static bool MovesAmbient(const GameObject& object);
    void DrawImage(const GameObject& element, const Image& image);
    void DrawText(const GameObject& element, const Text& text);
    std::shared_ptr<SDL_Texture> TextureOf(const Sprite& sprite);

    TextCache& m_texts;
    Geometry m_geometry;
    SvgSpriteLibrary* m_sprites = nullptr;
    DrawList* m_out = nullptr;
    bool m_ambient = false; // of the element being listed
    struct Deferred {
        const GameObject* element;
        bool ambient;
    };
    std::vector<Deferred> m_overlays; // of the top-level element being listed
    bool m_deferring = false;
    struct WorldItem {
        const GameObject* object;
        const SpriteRenderer* sprite;
        bool ambient;
    };
    std::vector<WorldItem> m_world;
};

} // namespace engine
