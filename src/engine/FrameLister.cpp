/*
 * Turns the active and persistent scenes into one ordered list of draw steps in frame pixels; it
 * draws nothing itself. List keeps the geometry, the sprite library and the output list in members
 * that the other methods read, so they work only inside a List call. World sprites come first,
 * sorted, then the screen roots walked depth first, then the fader and dialog layers. The order of
 * adding is the order of drawing, and a flag for idle motion passes from each object down to its
 * children.
 */
#include "engine/FrameLister.h"

#include "engine/ClipAnimation.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ImagePainter.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteTexture.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "engine/Viewport.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

// Refreshes the texture first when it is pending or was rasterised for another scale than this
// frame's; a pixelScale of 0 never counts as a mismatch. The returned share goes into the draw
// step, so the texture stays alive as long as the step does.
std::shared_ptr<SDL_Texture> FrameLister::TextureOf(const Sprite& sprite)
{
    if (!sprite.texture)
        return nullptr;
    SpriteTexture& t = *sprite.texture;
    if ((t.pending || (t.pixelScale > 0 && t.pixelScale != m_geometry.rasterScale)) && m_sprites)
        m_sprites->Refresh(t);
    return t.texture;
}

// Looks at this object only; the walks combine the result with the parent's. A clip that plays
// just once does not count as idle motion.
bool FrameLister::MovesAmbient(const GameObject& object)
{
    if (object.movesAmbient)
        return true;
    for (const auto& c : object.Components())
        if (const auto* clip = dynamic_cast<const ClipAnimation*>(c.get()); clip && clip->IsPlaying() && clip->IsLooping())
            return true;
    return false;
}

// ---- World sprites ----

void FrameLister::List(const Engine& engine, const Geometry& geometry, SvgSpriteLibrary* sprites, DrawList& out)
{
    m_geometry = geometry;
    m_sprites = sprites;
    m_out = &out;
    const Scene* active = engine.ActiveScene();
    const Camera camera = active ? active->camera : Camera{};
    Color background = camera.background;
    // The background is forced opaque, whatever alpha the camera's colour has.
    background.a = 1;
    out.Reset(background);

    DrawWorld(engine, camera);
    // Both layers are held out of the loop over the roots so that they can be drawn after it: the
    // fader covers both scenes' elements, and the dialog covers the fader.
    const GameObject* fader = &engine.FaderLayer();
    const GameObject* dialog = &engine.DialogLayer();
    for (const Scene* scene : {active, static_cast<const Scene*>(&engine.PersistentScene())}) {
        if (!scene)
            continue;
        for (const auto& root : scene->Roots())
            if (root->IsRect() && root.get() != fader && root.get() != dialog)
                DrawRoot(*root);
    }
    DrawRoot(*fader);
    DrawRoot(*dialog);
    m_out = nullptr;
}

void FrameLister::DrawWorld(const Engine& engine, const Camera& camera)
{
    m_world.clear();
    // A screen-space, inactive or destroyed object ends the walk there, so nothing below it is
    // collected either.
    const std::function<void(const GameObject&, bool)> collect = [&](const GameObject& o, bool ambient) {
        if (!o.ActiveInHierarchy() || o.IsDestroyed() || o.IsRect())
            return;
        ambient = ambient || MovesAmbient(o);
        for (const auto& c : o.Components())
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
                m_world.push_back({&o, s, ambient});
        for (const auto& child : o.Children())
            collect(*child, ambient);
    };
    for (const Scene* scene : {static_cast<const Scene*>(&engine.PersistentScene()),
                               static_cast<const Scene*>(engine.ActiveScene())})
        if (scene)
            for (const auto& root : scene->Roots())
                collect(*root, false);
    // The sort must be stable: sprites of equal sortingOrder keep the walk's order, which puts
    // parents under their children and the persistent scene under the active one.
    std::stable_sort(m_world.begin(), m_world.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sprite->sortingOrder < b.sprite->sortingOrder;
    });
    for (const WorldItem& item : m_world)
        DrawSprite(*item.object, *item.sprite, camera, item.ambient);
}

void FrameLister::DrawSprite(const GameObject& object, const SpriteRenderer& renderer, const Camera& camera,
                             bool ambient)
{
    const Sprite& sprite = renderer.sprite;
    if (renderer.color.a <= 0)
        return;
    std::shared_ptr<SDL_Texture> texture = TextureOf(sprite);
    // The size check also guards the division by camera.size just below.
    if (!texture || camera.size <= 0)
        return;
    // Logical pixels per world unit: 100 at the design camera size.
    const float unit = Viewport::kHeight / (2 * camera.size);
    const Vec3 p = object.WorldPosition();
    const Vec3 s = object.WorldScale();
    float rotation = 0;
    // Turns add up through the parents and stop at the first screen-space one.
    for (const GameObject* o = &object; o && !o->IsRect(); o = o->Parent())
        rotation += o->localRotation;
    const float sx = renderer.flipX ? -s.x : s.x;
    const float sy = s.y;
    // Sprite sizes count 100 to a world unit. With unit 100, a sprite 50 wide at scale 2 and a
    // frame scale of 1.5 comes out 150 frame pixels wide.
    const float k = unit / 100 * m_geometry.scale;
    const float w = std::fabs(sprite.size.x * sx) * k, h = std::fabs(sprite.size.y * sy) * k;
    if (w <= 0 || h <= 0)
        return;
    // Mirroring moves the pivot to the other side of the picture: 0.25 becomes 0.75, so the same
    // point of the picture stays on the object's position.
    const float px = sx < 0 ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float py = sy < 0 ? 1 - sprite.pivot.y : sprite.pivot.y;
    const float ox = (Viewport::kWidth / 2 + (p.x - camera.position.x) * unit) * m_geometry.scale;
    const float oy = (Viewport::kHeight / 2 - (p.y - camera.position.y) * unit) * m_geometry.scale;
    // The pivot is measured from the bottom but frame y runs down, hence 1 - py for the top edge.
    SDL_FRect dst{ox - px * w, oy - (1 - py) * h, w, h};
    const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    if (rotation == 0 && flip == 0) {
        // Less than a pixel off the picture's own size (rounded up when rasterised): an
        // unscaled copy on whole pixels about the same centre, as images are drawn.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &tw, &th);
        if (std::fabs(w - float(tw)) < 1 && std::fabs(h - float(th)) < 1)
            dst = {std::round(dst.x + (w - float(tw)) / 2), std::round(dst.y + (h - float(th)) / 2), float(tw),
                   float(th)};
    }
    // A turned sprite can leave its unturned box, but with the pivot inside the box by no more
    // than the diagonal. The margin keeps such a sprite from being dropped while part of it still
    // shows.
    const float reach = rotation == 0 ? 0 : std::hypot(w, h);
    if (dst.x + dst.w + reach < 0 || dst.y + dst.h + reach < 0 || dst.x - reach > float(m_geometry.width) ||
        dst.y - reach > float(m_geometry.height))
        return;
    const Color& c = renderer.color;
    DrawList::Op op;
    op.texture = std::move(texture);
    op.isStatic = object.drawsStatic;
    op.ambient = ambient;
    op.x = dst.x, op.y = dst.y, op.w = dst.w, op.h = dst.h;
    op.tint[0] = c.R8(), op.tint[1] = c.G8(), op.tint[2] = c.B8(), op.tint[3] = c.A8();
    if (rotation != 0 || flip != 0) {
        op.turned = true;
        // SDL turns clockwise for positive angles, while the scene's y axis points up, so the sign
        // changes.
        op.angle = -rotation;
        // The centre is relative to the step's own top left corner. It can use w and h because the
        // snapping to whole pixels above is skipped for turned or flipped sprites.
        op.centreX = px * w;
        op.centreY = (1 - py) * h;
        op.flip = flip;
    }
    m_out->Add(std::move(op));
}

// ---- Screen-space elements ----

void FrameLister::DrawRoot(const GameObject& root)
{
    if (!root.ActiveInHierarchy() || root.IsDestroyed())
        return;
    const bool ambient = MovesAmbient(root);
    DrawOwn(root, ambient);
    for (const auto& top : root.Children()) {
        if (!top->IsRect())
            continue;
        // Each top-level element whole, its overlays last.
        m_overlays.clear();
        // While this is set, overlay elements are put aside instead of drawn. It is off again for
        // the second pass, so those elements, and overlays nested in them, are then drawn in
        // place.
        m_deferring = true;
        DrawElements(*top, ambient);
        m_deferring = false;
        const std::vector<Deferred> overlays = m_overlays;
        for (const Deferred& d : overlays)
            DrawElements(*d.element, d.ambient);
    }
}

void FrameLister::DrawOwn(const GameObject& element, bool ambient)
{
    // DrawImage and DrawText read the flag from here, so it must be set before the components are
    // visited.
    m_ambient = ambient;
    for (const auto& c : element.Components()) {
        if (const auto* image = dynamic_cast<const Image*>(c.get()))
            DrawImage(element, *image);
        else if (const auto* text = dynamic_cast<const Text*>(c.get()))
            DrawText(element, *text);
    }
}

void FrameLister::DrawElements(const GameObject& element, bool ambient)
{
    if (!element.ActiveInHierarchy() || element.IsDestroyed())
        return;
    if (m_deferring && element.drawsOverlay) {
        // The whole subtree waits with its overlay, so the flag inherited from the parents has to
        // be stored too.
        m_overlays.push_back({&element, ambient});
        return;
    }
    ambient = ambient || MovesAmbient(element);
    DrawOwn(element, ambient);
    for (const auto& child : element.Children())
        if (child->IsRect())
            DrawElements(*child, ambient);
}

void FrameLister::DrawImage(const GameObject& element, const Image& image)
{
    // A sprite that failed to load draws nothing rather than a blank box.
    if (!image.sprite && !image.sprite.name.empty())
        return;
    Rect d = element.DrawnRect();
    if (d.w <= 0 || d.h <= 0 || image.color.a <= 0)
        return;
    std::shared_ptr<SDL_Texture> texture = TextureOf(image.sprite);
    if (texture && image.preserveAspect && image.sprite.size.x > 0 && image.sprite.size.y > 0) {
        const float aspect = image.sprite.size.x / image.sprite.size.y;
        const Vec2 pivot = element.rect.pivot;
        // The spare room is shared out by the pivot. A square picture in a 200 x 100 rect gets w =
        // 100, and with pivot.x at 0.5 it moves 50 to the right.
        if (d.w / d.h > aspect) {
            const float w = d.h * aspect;
            d.x += (d.w - w) * pivot.x;
            d.w = w;
        } else {
            const float h = d.w / aspect;
            d.y += (d.h - h) * pivot.y;
            d.h = h;
        }
    }
    const Vec2 scale = element.ScreenScale();
    // The element's unit square in logical pixels, mirrored by negative scales...
    Vec2 origin{scale.x < 0 ? d.x + d.w : d.x, scale.y < 0 ? d.y + d.h : d.y};
    // With scale.x negative, x 10 and width 40, the origin lies at 50 and across is -40: the same
    // area is covered, with the picture reversed.
    Vec2 across{scale.x < 0 ? -d.w : d.w, 0};
    Vec2 up{0, scale.y < 0 ? -d.h : d.h};
    // ...turned about its pivot...
    const float rotation = element.localRotation;
    if (rotation != 0) {
        const float a = rotation * kPi / 180;
        const float cs = std::cos(a), sn = std::sin(a);
        const auto turn = [&](Vec2 v) { return Vec2{v.x * cs - v.y * sn, v.x * sn + v.y * cs}; };
        const Vec2 pivot = element.ScreenPivot();
        // The origin is a point and turns around the pivot; across and up are directions, so they
        // turn without it.
        origin = pivot + turn(origin - pivot);
        across = turn(across);
        up = turn(up);
    }
    // ...then in frame pixels, y down.
    ImagePainter::Frame frame;
    // Only the point is measured from the frame's top; the two directions just change the sign of
    // y.
    frame.origin = {origin.x * m_geometry.scale, (Viewport::kHeight - origin.y) * m_geometry.scale};
    frame.across = {across.x * m_geometry.scale, -across.y * m_geometry.scale};
    frame.up = {up.x * m_geometry.scale, -up.y * m_geometry.scale};
    frame.axisAligned = rotation == 0;
    DrawList::Op op;
    op.kind = DrawList::Op::Kind::Paint;
    op.texture = std::move(texture);
    op.isStatic = element.drawsStatic;
    op.ambient = m_ambient;
    op.style = {image.color, image.fill, image.fillAmount};
    op.frame = frame;
    // The smaller scale sets the corner: a radius of 20 at scale 2 by 1 and a frame scale of 1.5
    // gives 30.
    op.corner = image.cornerRadius * m_geometry.scale * std::min(std::fabs(scale.x), std::fabs(scale.y));
    m_out->Add(std::move(op));
}

void FrameLister::DrawText(const GameObject& element, const Text& text)
{
    if (text.color.a <= 0)
        return;
    const Rect r = element.ScreenRect();
    // The text is laid out in the width of ScreenRect; the element's scale is applied to the
    // finished block further down.
    const TextCache::Block* block = m_texts.Get(text, r.w, m_geometry.rasterScale);
    if (!block)
        return;
    const float ps = m_geometry.rasterScale;
    const Vec2 topLeft = block->TopLeft(r, text.align, ps);
    // The block is measured in raster pixels, so dividing by the raster scale gives logical ones.
    const Vec2 size{float(block->width) / ps, float(block->height) / ps};
    const Rect drawn = element.DrawnRect();
    const Vec2 scale = element.ScreenScale();
    // The corners' offsets from the centre are scaled and set around the drawn centre. A negative
    // scale swaps the corners, which is why the smaller and larger values are picked below.
    const Vec2 a = drawn.Center() + (topLeft - r.Center()).Scaled(scale);
    const Vec2 b = drawn.Center() + (topLeft + Vec2{size.x, -size.y} - r.Center()).Scaled(scale);
    SDL_FRect dst{std::min(a.x, b.x) * m_geometry.scale, (Viewport::kHeight - std::max(a.y, b.y)) * m_geometry.scale,
                  std::fabs(b.x - a.x) * m_geometry.scale, std::fabs(b.y - a.y) * m_geometry.scale};
    if (dst.w <= 0 || dst.h <= 0)
        return;
    if (std::fabs(dst.w - float(block->width)) < 0.01f && std::fabs(dst.h - float(block->height)) < 0.01f) {
        // Drawn at its own size: land on whole pixels to keep the letters sharp.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    // The picture is already in the text's colour: only its alpha is applied here.
    DrawList::Op op;
    op.texture = block->texture;
    op.isStatic = element.drawsStatic;
    op.ambient = m_ambient;
    op.x = dst.x, op.y = dst.y, op.w = dst.w, op.h = dst.h;
    op.tint[3] = text.color.A8();
    const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip != 0 || element.localRotation != 0) {
        const Vec2 pivot = element.ScreenPivot();
        op.turned = true;
        op.angle = -element.localRotation;
        // Taken from dst after the rounding, so the text still turns about the element's true
        // pivot.
        op.centreX = pivot.x * m_geometry.scale - dst.x;
        op.centreY = (Viewport::kHeight - pivot.y) * m_geometry.scale - dst.y;
        op.flip = flip;
    }
    m_out->Add(std::move(op));
}

} // namespace engine
