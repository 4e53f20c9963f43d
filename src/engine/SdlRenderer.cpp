#include "engine/SdlRenderer.h"

#include "engine/Engine.h"
#include "engine/FrameLister.h"
#include "engine/RendererChoice.h"
#include "engine/RoundedRectCache.h"
#include "engine/TurnedPictureCache.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/TextCache.h"
#include "engine/Viewport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr int kMinWidth = 160; // a window smaller than this shows nothing one can play
constexpr int kMinHeight = 284;
constexpr int kSettleFrames = 8;
// A window in any of these states is not where it opens next time.
constexpr Uint32 kNotPlain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
    SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN; // frames a new pixel scale must hold before re-rasterising
// Drawn frames a step must stay the same to join the cached layer, when its object does not
// say it draws static: long enough that what moves now and then does not keep going in and out.
constexpr unsigned kStillFrames = 30;

void SetDrawColor(SDL_Renderer* r, const Color& c)
{
    SDL_SetRenderDrawColor(r, c.R8(), c.G8(), c.B8(), c.A8());
}

// Mesa's CPU rasterisers and the like, asked of the OpenGL context SDL's renderer made current.
bool DrawsOpenGlInSoftware(SDL_Renderer* renderer)
{
    // The test is on the start of the name, so "opengles2" passes as well as "opengl". Other
    // backends have no GL context to ask.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is fetched at run time, so the program needs no link to an OpenGL library. It
    // answers for the context that is current on this thread.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    // The driver's string is copied and lowered because the names below are lower case and drivers
    // vary in capitals.
    std::string lower(reinterpret_cast<const char*>(name));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(soft) != std::string::npos)
            return true;
    return false;
}

// The window's position as SDL_CreateWindow takes it: a window manager puts its frame
// there, so the window itself lands lower and to the right by the decorations. Kept that
// way, a window reopens where it was instead of creeping by its title bar at each start.
void FramePosition(SDL_Window* window, int& x, int& y)
{
    SDL_GetWindowPosition(window, &x, &y);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const WindowOptions& options, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // With no real display SDL falls back to its off-screen driver, which would open an
    // invisible window; that is "no display" unless the user asked for that driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); // the environment's or a hint
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !(asked && std::string(asked) == driver)) {
        error = std::string("only the '") + driver + "' video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::vector<WindowPlacement::Area> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    const WindowPlacement::Area usable = displays.empty() ? WindowPlacement::Area{0, 0, 1920, 1080} : displays.front();
    int h = std::max(kMinHeight, int(float(usable.h) * options.displayFraction));
    int w = int(std::lround(h * Viewport::kWidth / Viewport::kHeight));
    if (w > usable.w) {
        w = std::max(kMinWidth, int(float(usable.w) * options.displayFraction));
        h = int(std::lround(w * Viewport::kHeight / Viewport::kWidth));
    }
    int x = usable.x + (usable.w - w) / 2, y = usable.y + (usable.h - h) / 2;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.placement) {
        if (const auto fitted = WindowPlacement::Fit(*options.placement, displays, kMinWidth, kMinHeight)) {
            x = fitted->x;
            y = fitted->y;
            w = fitted->width;
            h = fitted->height;
        } else {
            SDL_LogInfo(SDL_LOG_CATEGORY_VIDEO, "the window's last place (%dx%d at %d,%d) fits no display now",
                options.placement->width, options.placement->height, options.placement->x, options.placement->y);
        }
        if (options.placement->fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    const RendererChoice choice(options.choiceFile, driver ? driver : "");
    const std::optional<RendererChoice::Verdict> known = named ? std::nullopt : choice.Known();
    bool software = known == RendererChoice::Verdict::SOFTWARE;
    // The software renderer's window surface in plain memory, not in an OpenGL texture.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        if (!renderer) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "no accelerated renderer (%s); drawing in software", SDL_GetError());
        } else if (!named && !known) {
            const bool cpu = DrawsOpenGlInSoftware(renderer);
            if (!choice.Remember(cpu ? RendererChoice::Verdict::SOFTWARE : RendererChoice::Verdict::ACCELERATED))
                SDL_LogDebug(SDL_LOG_CATEGORY_RENDER, "the renderer's verdict is not remembered in %s",
                             options.choiceFile.c_str());
            if (cpu) {
                SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "OpenGL is drawn by the CPU here; SDL's software renderer is cheaper");
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        if (!renderer)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto made = std::unique_ptr<SdlRenderer>(new SdlRenderer(window, renderer, nullptr));
    {
        // Where it leaves fullscreen to, even when it never was windowed in this run.
        const std::lock_guard lock(made->m_windowedMutex);
        made->m_windowed = {x, y, w, h, false};
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        // SDL only imitates vsync here, to the millisecond; the game's own pacing is finer.
        SDL_RenderSetVSync(renderer, 0);
        SDL_GetRendererInfo(renderer, &info);
    }
    made->m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    made->m_softwareWindow = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Log("renderer %s, %dx%d window, pixel scale %.2f", info.name, w, h, double(made->PixelScale()));
    return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int pixelScale, std::string& error)
{
    // Out-of-range scales are pulled in: 0 becomes 1 and 9 becomes 4, so the picture is at least
    // 640 x 1136 and at most 2560 x 4544.
    const int s = std::clamp(pixelScale, 1, 4);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(Viewport::kWidth) * s, int(Viewport::kHeight) * s, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // The renderer draws into the surface's memory but does not own it, so the surface must stay
    // alive until the renderer is destroyed.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : m_window(window), m_renderer(renderer), m_surface(surface),
      m_rounded(std::make_unique<RoundedRectCache>(renderer)),
      m_turned(std::make_unique<TurnedPictureCache>(renderer)), m_texts(std::make_unique<TextCache>(*this)),
      m_lister(std::make_unique<FrameLister>(*m_texts))
{
    Measure(m_frameWidth, m_frameHeight, m_scale);
    m_rasterScale = m_pendingScale = m_scale;
    if (m_window)
        SDL_AddEventWatch(&SdlRenderer::WatchWindow, this);
}

int SdlRenderer::WatchWindow(void* self, SDL_Event* event)
{
    auto* renderer = static_cast<SdlRenderer*>(self);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(renderer->m_window))
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_MOVED:
        renderer->NoteWindowed();
        break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        renderer->m_lost = true; // a window surface of the new size starts empty
        renderer->m_damaged = true;
        renderer->NoteWindowed();
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
        renderer->m_damaged = true;
        break;
    default:
        break;
    }
    return 0;
}

void SdlRenderer::NoteWindowed()
{
    if (!m_window || (SDL_GetWindowFlags(m_window) & kNotPlain) != 0)
        return;
    WindowPlacement p;
    FramePosition(m_window, p.x, p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    if (p.width <= 0 || p.height <= 0)
        return;
    const std::lock_guard lock(m_windowedMutex);
    m_windowed = p;
}

bool SdlRenderer::IsFullscreen() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlRenderer::SetFullscreen(bool on)
{
    if (!m_window)
        return false;
    if (on == IsFullscreen())
        return true;
    if (on)
        NoteWindowed(); // moved without an event seen yet, perhaps
    const WindowPlacement back = Placement();
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "cannot %s fullscreen: %s", on ? "go" : "leave", SDL_GetError());
        return false;
    }
    if (!on) {
        // Back to its size: SDL leaves that to the window manager, and without one SDL would
        // take the window to be the display's size from now on. (Its place is the window
        // manager's to give back; moving it too would fight it.)
        SDL_SetWindowSize(m_window, back.width, back.height);
        const std::lock_guard lock(m_windowedMutex);
        m_windowed = back;
    }
    m_lost = true;
    m_damaged = true;
    return true;
}

WindowPlacement SdlRenderer::Placement() const
{
    WindowPlacement p;
    if (m_window && (SDL_GetWindowFlags(m_window) & kNotPlain) == 0) {
        FramePosition(m_window, p.x, p.y);
        SDL_GetWindowSize(m_window, &p.width, &p.height);
        if (p.width > 0 && p.height > 0)
            return p;
    }
    {
        const std::lock_guard lock(m_windowedMutex);
        p = m_windowed;
    }
    p.fullscreen = IsFullscreen();
    return p;
}

SdlRenderer::~SdlRenderer()
{
    if (m_window)
        SDL_DelEventWatch(&SdlRenderer::WatchWindow, this);
    m_list = m_shown = m_layer = m_rest = m_layerSeen = m_layerDrawn = DrawList{};
    if (m_sprites)
        m_sprites->Unbind();
    m_lister.reset();
    m_texts.reset();
    m_alive.reset(); // textures still held elsewhere go with the renderer
    if (m_frame)
        SDL_DestroyTexture(m_frame);
    if (m_layerTexture)
        SDL_DestroyTexture(m_layerTexture);
    m_rounded.reset();
    m_turned.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlRenderer::SetFonts(FontLibrary* fonts)
{
    m_texts->SetFonts(fonts);
}

// A null surface or a failed upload gives nullptr.
std::shared_ptr<SDL_Texture> SdlRenderer::CreateTexture(SDL_Surface* surface)
{
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(m_renderer, surface) : nullptr;
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The deleter holds a weak reference, so a texture handed out does not keep m_alive going and
    // can tell at release whether the renderer is still there.
    std::weak_ptr<int> alive = m_alive;
    return std::shared_ptr<SDL_Texture>(texture, [alive](SDL_Texture* t) {
        if (!alive.expired())
            SDL_DestroyTexture(t);
    });
}

// ---- Geometry of the frame ----

void SdlRenderer::Measure(int& frameWidth, int& frameHeight, float& scale) const
{
    if (m_surface) {
        frameWidth = m_surface->w;
        frameHeight = m_surface->h;
        // The surface never changes size, so this stays the whole number chosen at creation: 2272
        // / 1136 is 2.
        scale = float(frameHeight) / Viewport::kHeight;
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // A minimised window has no size; keep drawing as before rather than rasterise anew.
    scale = w > 0 && h > 0 ? Viewport::Fit(w, h).scale : m_scale;
    // Sizes are rounded to whole pixels and kept at 1 or more, since a texture cannot have a zero
    // side. A scale of 0.5 gives 320 x 568.
    frameWidth = std::max(1, int(std::lround(Viewport::kWidth * scale)));
    frameHeight = std::max(1, int(std::lround(Viewport::kHeight * scale)));
}

float SdlRenderer::PixelScale() const
{
    // Measured afresh instead of returning m_scale, so a resize since the last drawn frame already
    // counts.
    int w = 0, h = 0;
    float scale = 1;
    Measure(w, h, scale);
    return scale;
}

bool SdlRenderer::IsHidden() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

int SdlRenderer::RefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : -1;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

Vec2 SdlRenderer::WindowToLogical(int x, int y) const
{
    if (!m_window)
        return {float(x) / m_scale, Viewport::kHeight - float(y) / m_scale};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    return Viewport::WindowToLogical({float(x), float(y)}, ww, wh, ow, oh);
}

Vec2 SdlRenderer::NormalizedToLogical(float x, float y) const
{
    // The frame's own size serves off screen; a window's size in points replaces it, as
    // WindowToLogical expects.
    int ww = m_frameWidth, wh = m_frameHeight;
    if (m_window)
        SDL_GetWindowSize(m_window, &ww, &wh);
    return WindowToLogical(int(std::lround(x * float(ww))), int(std::lround(y * float(wh))));
}

// ---- Frames ----

void SdlRenderer::BeginDraw()
{
    float scale = 1;
    Measure(m_frameWidth, m_frameHeight, scale);
    m_scale = scale;
    // A different scale restarts the count, so a drag that changes size every frame never settles.
    // The frame that brings the change counts as 1 below, and m_rasterScale follows on the eighth
    // frame in a row at that scale. Returning to the old raster scale earlier needs no new
    // pictures at all.
    if (scale != m_pendingScale) {
        m_pendingScale = scale;
        m_settleFrames = 0;
    }
    if (m_rasterScale != m_pendingScale && ++m_settleFrames >= kSettleFrames)
        m_rasterScale = m_pendingScale;

    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawFrame(const Engine& engine)
{
    m_fresh = false;
    m_cost = {};
    if (IsHidden()) {
        m_damaged = true; // shown again, it must present even an unchanged frame
        return;
    }
    BeginDraw();
    m_lister->List(engine, {m_scale, m_rasterScale, m_frameWidth, m_frameHeight}, m_sprites, m_list);
    m_texts->EndFrame();
    m_rounded->EndFrame();
    m_turned->EndFrame();

    const bool sameSize = m_drawn && m_shownWidth == m_frameWidth && m_shownHeight == m_frameHeight;
    const bool lost = m_lost.exchange(false);
    if (sameSize && !lost && m_list == m_shown)
        return; // what is on screen already
    const double now = engine.GetTime().RealNow();
    const double ambientPeriod = engine.GetTime().AmbientPeriod();
    bool whole = !sameSize || lost || !KeepsPicture() || m_redraw == Redraw::EVERYTHING ||
                 !(m_list.Background() == m_shown.Background());
    if (sameSize) {
        m_diff.Compare(m_shown, m_list);
        for (size_t i = 0; i < m_list.Size(); ++i)
            if (const int partner = m_diff.PartnerOf(i); partner >= 0)
                m_list.SetStill(i, m_shown.StillFor(size_t(partner)) + 1);
        // Idle motion alone waits for its turn; a quarter of a period early is on time, so
        // frames that come a little early or late do not skip a turn.
        if (!lost && ambientPeriod > 0 && m_diff.OnlyAmbient() && now - m_lastDrawnAt < ambientPeriod * 0.75)
            return;
    }
    if (!whole) {
        m_region.Reset(m_frameWidth, m_frameHeight);
        m_diff.AddChanged(m_region);
        m_list.WidenForCuts(m_region);
        // Most of the frame: one pass over it all costs less than many boxes.
        whole = m_region.Area() * 10 > (long long)m_frameWidth * m_frameHeight * 8;
    }
    Render(m_list, whole ? nullptr : &m_region);
    m_cost = {true, whole, whole ? 1 : int(m_region.Boxes().size()),
              whole ? (long long)m_frameWidth * m_frameHeight : m_region.Area()};
    m_lastDrawnAt = now;
    m_drawn = true;
    m_fresh = true;
    std::swap(m_shown, m_list);
    m_shownWidth = m_frameWidth;
    m_shownHeight = m_frameHeight;
}

// Whether the layer texture holds m_layer, drawing it there when it has just settled: in
// part, over what it held, when only some of its steps changed.
bool SdlRenderer::LayerReady()
{
    if (m_layer.Empty())
        return false;
    int tw = 0, th = 0;
    if (m_layerTexture)
        SDL_QueryTexture(m_layerTexture, nullptr, nullptr, &tw, &th);
    bool fits = m_layerTexture && tw == m_frameWidth && th == m_frameHeight;
    bool ready = fits && m_layer == m_layerDrawn;
    if (!ready && m_layer == m_layerSeen) {
        // Unchanged since the frame before: likely to stay, so worth drawing once more.
        if (!fits) {
            if (m_layerTexture)
                SDL_DestroyTexture(m_layerTexture);
            m_layerTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               m_frameWidth, m_frameHeight);
            if (m_layerTexture) {
                SDL_SetTextureBlendMode(m_layerTexture, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(m_layerTexture, SDL_ScaleModeNearest);
            }
            m_layerDrawn = DrawList{};
        }
        if (m_layerTexture && SDL_SetRenderTarget(m_renderer, m_layerTexture) == 0) {
            SetDrawColor(m_renderer, m_layer.Background());
            if (!m_layerDrawn.Empty() && m_layerDrawn.Background() == m_layer.Background()) {
                m_layerDiff.Compare(m_layerDrawn, m_layer);
                m_layerRegion.Reset(m_frameWidth, m_frameHeight);
                m_layerDiff.AddChanged(m_layerRegion);
                m_layer.WidenForCuts(m_layerRegion);
                SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
                for (const DirtyRegion::Box& b : m_layerRegion.Boxes()) {
                    const SDL_Rect box{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
                    SDL_RenderSetClipRect(m_renderer, &box);
                    SDL_RenderFillRect(m_renderer, &box);
                    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
                    m_layer.Draw(m_renderer, m_rounded.get(), m_turned.get(), &b);
                    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
                }
                SDL_RenderSetClipRect(m_renderer, nullptr);
                SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderClear(m_renderer);
                m_layer.Draw(m_renderer, m_rounded.get(), m_turned.get());
            }
            m_layerDrawn = m_layer;
            ready = true;
        }
        SDL_SetRenderTarget(m_renderer, nullptr);
    }
    if (!(m_layer == m_layerSeen))
        m_layerSeen = m_layer;
    return ready;
}

// Draws `list` into the frame, box by box within `region` (or whole): the cacheable layer
// from its texture when it holds them, then the rest; everything in order when the layer
// has only just settled or is empty. A window's frame is drawn straight into its back
// buffer, inside the bars.
void SdlRenderer::Render(const DrawList& list, const DirtyRegion* region)
{
    list.Split(m_layer, m_rest, kStillFrames);
    const bool fromLayer = LayerReady();
    if (m_window) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
        if (!region) {
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_renderer); // the bars
        }
        const Viewport v = Viewport::Fit(ow, oh);
        const SDL_Rect frame{int(v.x), int(v.y), m_frameWidth, m_frameHeight};
        SDL_RenderSetViewport(m_renderer, &frame);
    }
    const DrawList& steps = fromLayer ? m_rest : list;
    const auto drawBox = [&](const SDL_Rect* box, const DirtyRegion::Box* within) {
        if (fromLayer) {
            SDL_RenderCopy(m_renderer, m_layerTexture, box, box);
        } else if (!m_window && !box) {
            SetDrawColor(m_renderer, list.Background());
            SDL_RenderClear(m_renderer);
        } else {
            // Filled, not cleared: a clear ignores the viewport and the clip.
            SetDrawColor(m_renderer, list.Background());
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(m_renderer, box);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        }
        steps.Draw(m_renderer, m_rounded.get(), m_turned.get(), within);
    };
    if (!region) {
        drawBox(nullptr, nullptr);
    } else {
        for (const DirtyRegion::Box& b : region->Boxes()) {
            const SDL_Rect box{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            SDL_RenderSetClipRect(m_renderer, &box);
            drawBox(&box, &b);
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    if (m_window)
        SDL_RenderSetViewport(m_renderer, nullptr);
}

void SdlRenderer::Present()
{
    m_presented = false;
    if (!m_window) {
        if (m_fresh)
            SDL_RenderPresent(m_renderer);
        m_presented = m_fresh;
        return;
    }
    const bool damaged = m_damaged.exchange(false);
    if (!m_fresh) {
        if (!damaged || !m_drawn || IsHidden()) {
            m_damaged = m_damaged || damaged;
            return;
        }
        if (!KeepsPicture())
            Render(m_shown, nullptr); // a presented back buffer holds nothing to show again
    }
    m_presented = true;
    if (!m_softwareWindow) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // The window surface is ours to show in part: only the boxes drawn, unless the window
    // needs all of it again.
    SDL_RenderFlush(m_renderer);
    if (damaged || !m_fresh || m_cost.whole) {
        SDL_UpdateWindowSurface(m_window);
        return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    const Viewport v = Viewport::Fit(ow, oh);
    std::vector<SDL_Rect> boxes;
    for (const DirtyRegion::Box& b : m_region.Boxes())
        boxes.push_back({int(v.x) + b.x0, int(v.y) + b.y0, b.x1 - b.x0, b.y1 - b.y0});
    SDL_UpdateWindowSurfaceRects(m_window, boxes.data(), int(boxes.size()));
}

const uint32_t SdlRenderer::kCaptureFormat = SDL_PIXELFORMAT_RGBA32;
const uint32_t SdlRenderer::kNativeFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Surface* SdlRenderer::CaptureFrame(uint32_t format) const
{
    if (!m_drawn)
        return nullptr;
    if (m_surface) {
        SDL_RenderFlush(m_renderer);
        return SDL_ConvertSurfaceFormat(m_surface, format, 0);
    }
    // A window's frame went to the screen: it is drawn again, off screen, from its list.
    return ReadBackShown(format);
}

SDL_Surface* SdlRenderer::DrawAgainInFull(uint32_t format) const
{
    return m_drawn ? ReadBackShown(format) : nullptr;
}

SDL_Surface* SdlRenderer::ReadBackShown(uint32_t format) const
{
    int tw = 0, th = 0;
    if (m_frame)
        SDL_QueryTexture(m_frame, nullptr, nullptr, &tw, &th);
    if (!m_frame || tw != m_shownWidth || th != m_shownHeight) {
        if (m_frame)
            SDL_DestroyTexture(m_frame);
        m_frame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_shownWidth,
                                    m_shownHeight);
    }
    if (!m_frame)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, m_shownWidth, m_shownHeight, 32, format);
    if (!out)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, m_frame);
    SetDrawColor(m_renderer, m_shown.Background());
    SDL_RenderClear(m_renderer);
    m_shown.Draw(m_renderer, m_rounded.get(), m_turned.get());
    const int read = SDL_RenderReadPixels(m_renderer, nullptr, format, out->pixels, out->pitch);
    SDL_SetRenderTarget(m_renderer, previous);
    if (read != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::SavePng(const std::string& path) const
{
    SDL_Surface* frame = CaptureFrame();
    if (!frame) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "cannot save %s: no frame drawn yet", path.c_str());
        return false;
    }
    // IMG_SavePNG returns 0 on success. The captured surface belongs to this function and is freed
    // on either outcome.
    const bool saved = IMG_SavePNG(frame, path.c_str()) == 0;
    if (!saved)
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "cannot save %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(frame);
    return saved;
}

} // namespace engine
