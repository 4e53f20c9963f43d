#include "engine/FocusNavigator.h"

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr size_t MAX_EARLIER = 8;
// Gold between two ink lines, so the ring shows on light and dark pictures alike.
constexpr Color RING_INK = Color::FromHex(0x4A2F5E);
constexpr Color RING_GOLD = Color::FromHex(0xFFD447);
constexpr float INK_WIDTH = 2;
// Buttons up to this tall or wide are pills and rounds, and the ring follows their ends;
// larger ones (cards, list rows) get gently rounded corners.
constexpr float PILL_LIMIT = 140;
constexpr float CARD_RADIUS = 36;

// Signed distance from (px, py) to a rounded box centred on the origin: negative inside.
float BoxDistance(float px, float py, float hx, float hy, float r)
{
    const float qx = std::fabs(px) - (hx - r);
    const float qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The ring as a picture of w x h pixels, anti-aliased: its outer edge on the picture's edge.
SDL_Surface* PaintRing(int w, int h, float radius, float scale)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    const float hx = float(w) / 2, hy = float(h) / 2, r = std::min({radius * scale, hx, hy});
    const float width = FocusNavigator::RING_WIDTH * scale, ink = INK_WIDTH * scale;
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const float depth = -BoxDistance(float(x) + 0.5f - hx, float(y) + 0.5f - hy, hx, hy, r);
            const float alpha = clamp01(depth + 0.5f) * clamp01(width - depth + 0.5f);
            const float gold = clamp01(depth - ink + 0.5f) * clamp01(width - ink - depth + 0.5f);
            const Color c{RING_INK.r + (RING_GOLD.r - RING_INK.r) * gold,
                RING_INK.g + (RING_GOLD.g - RING_INK.g) * gold, RING_INK.b + (RING_GOLD.b - RING_INK.b) * gold, alpha};
            Uint8* p = row + 4 * x;
            p[0] = Uint8(c.r * 255 + 0.5f);
            p[1] = Uint8(c.g * 255 + 0.5f);
            p[2] = Uint8(c.b * 255 + 0.5f);
            p[3] = Uint8(c.a * 255 + 0.5f);
        }
    }
    return surface;
}

// Clears a flag when its object is freed, so the navigator never follows a freed pointer.
class LifeMark : public Component {
public:
    ~LifeMark() override { *alive = false; }
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace

FocusNavigator::Watched FocusNavigator::Watch(GameObject* object)
{
    if (!object)
        return {};
    LifeMark* mark = object->Get<LifeMark>();
    if (!mark)
        mark = &object->Add<LifeMark>();
    return {object, mark->alive};
}

void FocusNavigator::TakeArrows()
{
    m_arrowsFrame = GetEngine().GetTime().FrameCount();
}

bool FocusNavigator::BackUsed() const
{
    return m_backFrame == GetEngine().GetTime().FrameCount();
}

Button* FocusNavigator::Focused() const
{
    return m_focused.Live() ? m_focused.object->Get<Button>() : nullptr;
}

GameObject* FocusNavigator::Ring() const
{
    return m_ringShown && m_ring.Live() ? m_ring.object : nullptr;
}

bool FocusNavigator::InReach(const Button& button, bool offScreenToo) const
{
    // A button that takes no press now (a land not yet earned) still takes the focus, so a
    // list can be read through with keys; pressing it does nothing.
    const GameObject& o = button.Object();
    if (!o.ActiveInHierarchy() || o.IsDestroyed() || !o.IsRect())
        return false;
    // A screen sliding in or out has its buttons off the screen, where nothing covers them.
    const Vec2 centre = o.DrawnRect().Center();
    if (!offScreenToo && !GetEngine().PersistentScene().Canvas().ScreenRect().Contains(centre))
        return false;
    for (GameObject* hit = GetEngine().HitTest(centre); hit; hit = hit->Parent())
        if (const Button* b = hit->Get<Button>())
            return b == &button;
    return false;
}

std::vector<Button*> FocusNavigator::Reachable() const
{
    struct Placed {
        Button* button;
        Vec2 centre;
        float height;
    };
    std::vector<Placed> placed;
    GetEngine().VisitActive([&](GameObject& o) {
        if (Button* b = o.Get<Button>(); b && b->focusable && InReach(*b)) {
            const Rect r = o.DrawnRect();
            placed.push_back({b, r.Center(), r.h});
        }
        return true;
    });
    // Rows from the top (y grows upwards), then each row from the left. Buttons whose middles
    // lie within half a button of the row's first are in that row.
    std::stable_sort(
        placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
    std::vector<Button*> ordered;
    for (size_t start = 0; start < placed.size();) {
        size_t end = start + 1;
        while (end < placed.size() &&
            placed[start].centre.y - placed[end].centre.y < std::min(placed[start].height, placed[end].height) / 2)
            ++end;
        std::stable_sort(placed.begin() + long(start), placed.begin() + long(end),
            [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
        for (size_t i = start; i < end; ++i)
            ordered.push_back(placed[i].button);
        start = end;
    }
    return ordered;
}

void FocusNavigator::SetFocus(Button* button)
{
    if (!button) {
        m_focused = {};
        return;
    }
    if (m_focused.Is(&button->Object()))
        return;
    m_focused = Watch(&button->Object());
    std::erase_if(m_earlier, [&](const Watched& w) { return !w.Live() || w.Is(&button->Object()); });
}

void FocusNavigator::Step(int by)
{
    const std::vector<Button*> order = Reachable();
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), Focused());
    if (at == order.end()) {
        SetFocus(by > 0 ? order.front() : order.back());
        return;
    }
    const long n = long(order.size());
    const long next = ((at - order.begin()) + by % n + n) % n; // round the ends
    SetFocus(order[size_t(next)]);
}

bool FocusNavigator::Press()
{
    if (Button* focused = Focused(); focused && InReach(*focused)) {
        focused->Click();
        return true;
    }
    // A screen with nothing to focus closes on a press anywhere (the tile counts): Enter is
    // such a press.
    if (!Reachable().empty())
        return false;
    return Back();
}

bool FocusNavigator::Back()
{
    if (m_parts.backTakenElsewhere && m_parts.backTakenElsewhere())
        return false;
    Engine& engine = GetEngine();
    const auto layerOf = [&](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->Parent()) {
            if (p == &engine.DialogLayer())
                return 3;
            if (p == &engine.FaderLayer())
                return 2;
        }
        return o.GetScene() == &engine.PersistentScene() ? 1 : 0;
    };
    Button* top = nullptr;
    int topLayer = -1;
    // Later in the walk draws later within a layer.
    engine.VisitActive([&](GameObject& o) {
        // Still sliding in (or out), its screen is already the one the back key closes.
        if (Button* b = o.Get<Button>(); b && b->isCancel && b->interactable && InReach(*b, true))
            if (const int layer = layerOf(o); layer >= topLayer) {
                top = b;
                topLayer = layer;
            }
        return true;
    });
    if (!top)
        return false;
    m_backFrame = engine.GetTime().FrameCount();
    top->Click();
    return true;
}

void FocusNavigator::KeepFocusInReach()
{
    Button* newMain = nullptr;
    Button* newCancel = nullptr;
    const GameObject* focused = m_focused.Live() ? m_focused.object : nullptr;
    bool focusedInReach = false;
    std::vector<const GameObject*> inReach;
    GetEngine().VisitActive([&](GameObject& o) {
        Button* b = o.Get<Button>();
        if (!b || !b->focusable)
            return true;
        const bool watched = b->isMain || b->isCancel;
        if ((!watched && &o != focused) || !InReach(*b))
            return true;
        if (&o == focused)
            focusedInReach = true;
        if (!watched)
            return true;
        inReach.push_back(&o);
        if (std::find(m_inReachBefore.begin(), m_inReachBefore.end(), &o) == m_inReachBefore.end()) {
            if (b->isMain && !newMain)
                newMain = b;
            if (b->isCancel && !newCancel)
                newCancel = b;
        }
        return true;
    });
    m_inReachBefore = std::move(inReach);
    if (!newMain && (focusedInReach || (!focused && !newCancel && m_earlier.empty())))
        return;

    // The focus moves on its own: remember where it was, for when that is in reach again. A
    // pad's directions go back to the board: A takes them again.
    m_padMovesFocus = false;
    if (focused) {
        m_earlier.push_back(m_focused);
        if (m_earlier.size() > MAX_EARLIER)
            m_earlier.erase(m_earlier.begin());
    }
    m_focused = {};
    // Lost: a screen closed over where the focus was before it opened (whose main button may
    // come back into reach with it), or a screen opened over it.
    if (!focusedInReach)
        for (size_t i = m_earlier.size(); i-- > 0;) {
            if (!m_earlier[i].Live()) {
                m_earlier.erase(m_earlier.begin() + long(i));
                continue;
            }
            if (Button* earlier = m_earlier[i].object->Get<Button>(); earlier && InReach(*earlier)) {
                // Whatever had the focus after it belonged to screens that have closed.
                m_earlier.resize(i);
                SetFocus(earlier);
                return;
            }
        }
    SetFocus(newMain ? newMain : newCancel);
}

Sprite FocusNavigator::RingSprite(Vec2 size, float radius)
{
    if (!m_parts.sprites)
        return {};
    const float scale = m_parts.sprites->PixelScale();
    const int w = std::max(1, int(std::lround(size.x * scale)));
    const int h = std::max(1, int(std::lround(size.y * scale)));
    const auto key = std::make_tuple(w, h, int(std::lround(radius)));
    if (auto it = m_ringSprites.find(key); it != m_ringSprites.end())
        return it->second;
    SDL_Surface* picture = PaintRing(w, h, radius, scale);
    if (!picture)
        return {};
    Sprite sprite = m_parts.sprites->FromSurface(picture, size, "focus ring");
    SDL_FreeSurface(picture);
    m_ringSprites[key] = sprite;
    return sprite;
}

void FocusNavigator::PlaceRing()
{
    GameObject* target = m_ringShown && m_focused.Live() ? m_focused.object : nullptr;
    if (target && !target->ActiveInHierarchy())
        target = nullptr;
    if (m_ring.Live() && m_ringOn.Is(target) && target->rect.size == m_ringSize)
        return;
    if (!target && !m_ring.Live())
        return;
    if (m_ring.Live())
        GetEngine().Destroy(*m_ring.object);
    m_ring = {};
    m_ringOn = {};
    if (!target || !target->GetScene())
        return;
    m_ringSize = target->rect.size;
    GameObject& ring = target->GetScene()->CreateUI("FocusRing", target);
    ring.rect.anchorMin = {0, 0};
    ring.rect.anchorMax = {1, 1};
    ring.rect.size = {2 * RING_GAP, 2 * RING_GAP};
    const Rect r = target->ScreenRect();
    const float side = std::min(r.w, r.h);
    const float radius = (side <= PILL_LIMIT ? side / 2 : CARD_RADIUS) + RING_GAP;
    auto& image = ring.Add<Image>();
    image.sprite = RingSprite({r.w + 2 * RING_GAP, r.h + 2 * RING_GAP}, radius);
    image.color = image.sprite ? Color::White() : Color::Clear();
    m_ring = Watch(&ring);
    m_ringOn = Watch(target);
}

void FocusNavigator::Update()
{
    const Input& input = GetEngine().GetInput();
    for (const Touch& t : input.Touches()) {
        if (t.phase != TouchPhase::Began)
            continue;
        m_ringShown = false;
        for (GameObject* o = GetEngine().HitTest(t.position); o; o = o->Parent())
            if (Button* b = o->Get<Button>()) {
                if (b->focusable)
                    SetFocus(b);
                break;
            }
    }
    KeepFocusInReach();

    const unsigned long long frame = GetEngine().GetTime().FrameCount();
    const bool arrowsTaken = m_arrowsFrame == frame || m_arrowsFrame + 1 == frame;
    for (Key key : input.KeysPressed()) {
        m_ringShown = true;
        switch (key) {
        case Key::Tab:
            Step(1);
            break;
        case Key::ShiftTab:
            Step(-1);
            break;
        case Key::Down:
        case Key::Right:
            if (!arrowsTaken)
                Step(1);
            break;
        case Key::Up:
        case Key::Left:
            if (!arrowsTaken)
                Step(-1);
            break;
        case Key::Enter:
        case Key::Space:
            if (Press())
                KeepFocusInReach();
            break;
        default:
            break;
        }
    }
    bool padBack = false;
    for (PadButton button : input.PadPressed()) {
        m_ringShown = true;
        const bool directions = !arrowsTaken || m_padMovesFocus;
        switch (button) {
        case PadButton::Down:
        case PadButton::Right:
            if (directions)
                Step(1);
            break;
        case PadButton::Up:
        case PadButton::Left:
            if (directions)
                Step(-1);
            break;
        case PadButton::A:
            if (arrowsTaken && !m_padMovesFocus) {
                m_padMovesFocus = true;
                if (!Focused())
                    Step(1);
            } else if (Press()) {
                KeepFocusInReach();
            }
            break;
        case PadButton::B:
            if (arrowsTaken && m_padMovesFocus) {
                m_padMovesFocus = false;
                SetFocus(nullptr);
                m_backFrame = frame;
                padBack = true;
            }
            break;
        default:
            break;
        }
    }
    if (input.BackPressed() && !padBack && Back())
        KeepFocusInReach();
    if (!Focused())
        m_padMovesFocus = false;
    PlaceRing();
}

void FocusNavigator::Hidden()
{
    if (m_ring.Live())
        GetEngine().Destroy(*m_ring.object);
    m_ring = {};
    m_ringOn = {};
}

} // namespace engine
