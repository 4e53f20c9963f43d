#pragma once

#include "engine/DirtyRegion.h"
#include "engine/DrawList.h"
#include "engine/FrameDiff.h"
#include "engine/Renderer.h"
#include "engine/Vec2.h"
#include "engine/WindowPlacement.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class FontLibrary;
class FrameLister;
class RoundedRectCache;
class TurnedPictureCache;
class SvgSpriteLibrary;
class TextCache;

// Draws the engine's scenes with SDL's 2D renderer, into a window or off screen.
// Each frame, in order: the active scene's camera background; the world sprites of the
// persistent and the active scene, by sorting order (ties keep scene order), through the
// active scene's camera; the screen-space elements of the active scene's canvas in
// hierarchy order, then the persistent scene's canvas, the fader layer and the dialog
// layer (listed by FrameLister). The frame is drawn at the design screen's shape (640 x 1136 times the pixel
// scale); a window shows it scaled to fit, with black bars.
//
// A frame is first listed, then drawn, and only what changed is drawn: a frame that lists
// exactly like the one shown is not drawn again, and a window does not present it (unless
// the window was uncovered or resized); a hidden or minimised window draws nothing. Where
// the picture drawn last stays in place (off screen, and in a window drawn by the software
// renderer, whose window surface is plain memory), only the boxes that FrameDiff finds
// changed are drawn again, each clipped to itself, and a window shows only those boxes.
// The steps of objects that draw static, and steps that have stayed the same for a while,
// are kept in a cached layer that is drawn again (in part) only when they change, so long
// as nothing drawn earlier overlaps them. None of this changes a
// pixel of any frame: the frame is the one a full redraw in order would give.
//
// With an ambient rate (Time::SetAmbientRate), a frame in which only idle motion changed
// (see FrameLister) is shown at most that many times a second; anything else that changes
// is shown at once, with the idle motion as it is by then.
class SdlRenderer : public Renderer {
public:
    struct WindowOptions {
        std::string title = "tilehaven";
        float displayFraction = 0.9f; // of the display's usable height
        bool vsync = true;
        // Where the verdict on the display's OpenGL is remembered (see RendererChoice);
        // empty: nowhere.
        std::string choiceFile;
        // Where the window was when the game last closed: opened there again, and
        // fullscreen again, when it still fits today's displays (see WindowPlacement::Fit).
        std::optional<WindowPlacement> placement;
    };

    // A resizable window fitted to the display, drawn with an accelerated renderer, or with
    // SDL's software renderer (its window surface in plain memory) where that fails or where
    // the accelerated one would be OpenGL drawn by the CPU, which costs more. That is known
    // without a probe when the machine has no GPU device or the verdict is remembered;
    // otherwise the accelerated renderer is made, asked, and kept or replaced. A renderer
    // named by SDL_RENDER_DRIVER is taken as it is. nullptr with `error` set when there is
    // no display.
    static std::unique_ptr<SdlRenderer> OpenWindow(const WindowOptions& options, std::string& error);
    // Off-screen drawing into a 640·s x 1136·s picture, using no video device at all.
    static std::unique_ptr<SdlRenderer> CreateHeadless(int pixelScale, std::string& error);

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    void DrawFrame(const Engine& engine) override;
    void Present() override;

    // Changed: what changed is drawn again where the last picture stays (the default);
    // Everything: every frame that changed is drawn whole, for comparing the two.
    enum class Redraw { CHANGED, EVERYTHING };
    void SetRedraw(Redraw redraw) { m_redraw = redraw; }

    // What the last DrawFrame drew: nothing (unchanged or held back), the whole frame, or
    // some boxes, and how many frame pixels those cover.
    struct FrameCost {
        bool drawn = false;
        bool whole = false;
        int boxes = 0;
        long long pixels = 0;
    };
    const FrameCost& LastFrame() const { return m_cost; }

    // Texts draw nothing until fonts are set. The fonts must outlive the renderer's use.
    void SetFonts(FontLibrary* fonts);

    // The last drawn frame (without the window's bars), as a new surface the caller frees,
    // RGBA32 unless asked otherwise (an SDL_PIXELFORMAT_*); nullptr before the first frame.
    SDL_Surface* CaptureFrame(uint32_t format = kCaptureFormat) const;
    bool SavePng(const std::string& path) const;
    // The frame last drawn, drawn again from its list in order into a fresh picture: what
    // CaptureFrame must equal. nullptr before the first frame.
    SDL_Surface* DrawAgainInFull(uint32_t format = kCaptureFormat) const;
    static const uint32_t kCaptureFormat; // SDL_PIXELFORMAT_RGBA32
    static const uint32_t kNativeFormat;  // what frames are drawn in: nothing to convert

    // Window coordinates (as SDL's mouse events give them) to logical pixels, honouring
    // the bars and the bottom-left origin. Off screen, "window" pixels are frame pixels.
    Vec2 WindowToLogical(int x, int y) const;
    // Touch positions, which SDL gives as fractions of the window.
    Vec2 NormalizedToLogical(float x, float y) const;
    // Real pixels per design pixel now.
    float PixelScale() const;
    // The pixel scale pictures are rasterised at: follows PixelScale once a resize has
    // settled, so dragging a window's edge does not rasterise every picture each frame.
    float RasterScale() const { return m_rasterScale; }

    bool IsHeadless() const { return m_window == nullptr; }
    // Whether the last picture stays in place between frames, so parts can be drawn over it.
    bool KeepsPicture() const { return !m_window || m_softwareWindow; }
    bool HasVsync() const { return m_vsync; }
    // Whether the last Present showed a new picture (and so, with vsync, waited for the
    // display); false when the frame was the same as the one shown, or the window hidden.
    bool Presented() const { return m_presented; }
    // Desktop fullscreen, the frame letterboxed in the display as in a window. False when
    // the window system refused (off screen: always).
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    // The window's place to open it at next time: its size and position as last shown
    // windowed (not maximised), the position that of its frame as SDL_CreateWindow takes
    // it, and whether it is fullscreen now.
    WindowPlacement Placement() const;

    // Minimised or hidden: nothing is drawn.
    bool IsHidden() const;
    // Frames a second of the window's display; 60 when unknown or off screen.
    int RefreshRate() const;
    SDL_Renderer* Native() const { return m_renderer; }
    SDL_Window* Window() const { return m_window; }
    TextCache& Texts() { return *m_texts; }
    // The sprite library to ask for pictures made for an old pixel scale (it binds itself).
    void BindSprites(SvgSpriteLibrary* sprites) { m_sprites = sprites; }

    // A texture of this renderer from a surface (not consumed), freed with its last
    // reference, or never if the renderer is gone by then (it took them along).
    std::shared_ptr<SDL_Texture> CreateTexture(SDL_Surface* surface);

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    void BeginDraw();
    void Measure(int& frameWidth, int& frameHeight, float& scale) const;
    // Draws `list` whole, or only within `region`.
    void Render(const DrawList& list, const DirtyRegion* region);
    bool LayerReady();
    // Draws the shown list in order into m_frame and reads it back.
    SDL_Surface* ReadBackShown(uint32_t format) const;
    static int WatchWindow(void* self, SDL_Event* event);
    // Keeps the window's size and position while it is shown plainly windowed.
    void NoteWindowed();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // off screen: the frame
    mutable SDL_Texture* m_frame = nullptr; // in a window: the frame drawn again to be captured
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    float m_scale = 1;        // frame pixels per logical pixel
    float m_rasterScale = 1;
    float m_pendingScale = 1; // a new scale waiting to settle
    int m_settleFrames = 0;
    bool m_vsync = false;
    bool m_softwareWindow = false; // a window drawn by the software renderer
    bool m_drawn = false;
    bool m_fresh = false;     // the last DrawFrame drew a new picture
    bool m_presented = false;
    std::atomic<bool> m_damaged{false}; // the window needs the frame shown again
    std::atomic<bool> m_lost{false};    // the window's picture is gone (resized)
    mutable std::mutex m_windowedMutex; // the event watch may run on SDL's event thread
    WindowPlacement m_windowed; // the last plain windowed place
    Redraw m_redraw = Redraw::CHANGED;
    double m_lastDrawnAt = -1; // real seconds of the engine
    FrameCost m_cost;
    FrameDiff m_diff;
    DirtyRegion m_region;     // what the last DrawFrame drew, when not whole
    DrawList m_list;          // this frame
    DrawList m_shown;         // the frame drawn last, and its size
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    DrawList m_layer;         // this frame's cacheable steps, and the rest
    DrawList m_rest;
    DrawList m_layerSeen;     // the cacheable steps of the frame before
    DrawList m_layerDrawn;    // what m_layerTexture holds
    FrameDiff m_layerDiff;
    DirtyRegion m_layerRegion;
    SDL_Texture* m_layerTexture = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<RoundedRectCache> m_rounded;
    std::unique_ptr<TurnedPictureCache> m_turned;
    std::unique_ptr<TextCache> m_texts;
    std::unique_ptr<FrameLister> m_lister;
    SvgSpriteLibrary* m_sprites = nullptr;
};

} // namespace engine
