/*
 * Plays keyframed clips on a skeleton whose parts are child objects, drawn by Image under a UI
 * object and by SpriteRenderer elsewhere. Setup builds the parts and shows the rest pose, and Play
 * selects a clip. Update then feeds frame time to Advance, which fires events and completions and
 * has ApplyPose write the pose at the new time. Handlers may start or clear playback in the middle
 * of a step, so a generation counter tells the running step to stop.
 */
#include "engine/ClipAnimation.h"

#include "engine/ClipLibrary.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/SpriteRenderer.h"

#include <SDL_log.h>

#include <cmath>

namespace engine {

namespace {

constexpr float kPixelsPerUnit = 100;
// A looping clip far shorter than a frame would otherwise call back without end.
constexpr int kMaxPassesPerStep = 100;

// Holds a part's pose, first relative to its parent part and then, once combined, relative to the
// skeleton's object. Rotation is in degrees.
struct Pose {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
};

const std::string kNone;

} // namespace

bool ClipAnimation::Load(ClipLibrary& clips, SpriteLibrary& sprites, const std::string& file)
{
    std::shared_ptr<const ClipData> data = clips.Get(file);
    if (!data)
        return false; // the library has said which file and why
    return Setup(std::move(data), sprites);
}

bool ClipAnimation::Setup(std::shared_ptr<const ClipData> data, SpriteLibrary& sprites)
{
    for (PartState& part : m_parts)
        if (part.object)
            GetEngine().Destroy(*part.object);
    m_parts.clear();
    // m_clip points into the current data, so it is cleared before that data is replaced. This
    // also ends a step that is running when a handler calls Setup.
    ClearTracks();
    m_data = std::move(data);
    if (!m_data)
        return false;
    Scene* scene = Object().GetScene();
    if (!scene) {
        WarnOnce("scene", "skeleton on '" + Object().Name() + "' has no scene to build its parts in");
        // Without data HasClip is false, Play only warns and ApplyPose returns at once, so the
        // empty part list is never indexed.
        m_data.reset();
        return false;
    }

    const bool screen = Object().IsRect();
    m_parts.resize(m_data->parts.size());
    for (size_t i = 0; i < m_data->parts.size(); ++i) {
        const ClipData::Part& rest = m_data->parts[i];
        PartState& part = m_parts[i];
        // Parts are siblings so the file's drawing order holds; the hierarchy is applied
        // in ApplyPose.
        if (screen) {
            part.object = &scene->CreateUI(rest.name, &Object());
            part.image = &part.object->Add<Image>();
        } else {
            part.object = &scene->CreateObject(rest.name, &Object());
            part.renderer = &part.object->Add<SpriteRenderer>();
        }
        // Every sprite the part can show is loaded up front, so a change during playback is only a
        // map lookup.
        for (const std::string& path : m_data->SpritesOf(int(i))) {
            Sprite sprite = sprites.Load(path, rest.size);
            sprite.pivot = rest.pivot;
            if (rest.size.x > 0 || rest.size.y > 0)
                sprite.size = rest.size;
            part.sprites[path] = std::move(sprite);
        }
        // Forced, so the new component gets its sprite even if the remembered path already equals
        // the rest path.
        ShowSprite(part, i, rest.sprite, true);
    }
    m_trackOf.assign(m_parts.size(), -1);
    ApplyPose(0);
    return true;
}

void ClipAnimation::Play(int track, const std::string& name, bool loop)
{
    if (track != 0) {
        WarnOnce("track", "skeleton on '" + Object().Name() + "': only track 0 plays; ignored '" + name + "'");
        return;
    }
    const ClipData::Clip* clip = m_data ? m_data->FindClip(name) : nullptr;
    if (!clip) {
        WarnOnce("clip:" + name, "skeleton on '" + Object().Name() + "' has no clip '" + name + "'");
        return;
    }
    // Raised only once the clip is known to exist: a refused Play leaves the current clip running,
    // even when called from a handler.
    ++m_generation;
    m_clip = clip;
    m_name = name;
    // A zero-length clip is a single pose: it completes once and holds.
    m_loop = loop && clip->length > 0;
    m_time = 0;
    m_playing = true;
    m_trackOf.assign(m_parts.size(), -1);
    // Turns the clip's track list into a lookup by part; parts left at -1 keep their rest pose.
    for (size_t t = 0; t < clip->tracks.size(); ++t)
        m_trackOf[size_t(clip->tracks[t].part)] = int(t);
    ApplyPose(0);
}

void ClipAnimation::ClearTracks()
{
    ++m_generation;
    m_clip = nullptr;
    m_name.clear();
    m_time = 0;
    m_loop = false;
    m_playing = false;
}

bool ClipAnimation::HasClip(const std::string& name) const
{
    return m_data && m_data->FindClip(name);
}

void ClipAnimation::Update()
{
    const Time& time = GetEngine().GetTime();
    const float dt = unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    // A loop is idle motion: its time runs on (events fire when due), but its pose is
    // shown anew only on the engine's ambient ticks.
    const unsigned long long tick = time.AmbientTick();
    // The pose is held only while looping, with an ambient period set, and when this tick's pose
    // has already been shown.
    m_holdPose = m_loop && time.AmbientPeriod() > 0 && tick == m_poseTick;
    // A zero or negative timeScale freezes the clip; it never runs backwards.
    Advance(dt * (timeScale > 0 ? timeScale : 0));
    if (!m_holdPose)
        m_poseTick = tick;
    m_holdPose = false;
}

void ClipAnimation::Advance(float seconds)
{
    if (!m_playing || !m_clip)
        return;
    // Callbacks may replace the data; keep what we iterate alive until we return.
    const std::shared_ptr<const ClipData> keep = m_data;
    const float length = m_clip->length;
    float t = m_time + (seconds > 0 && std::isfinite(seconds) ? seconds : 0);
    int passes = 0;
    // Each turn finishes one pass. With length 0.5, time 0.4 and a step of 0.7, t starts at 1.1
    // and drops to 0.6 and then 0.1: two completions, then the events in the first 0.1 of the
    // third pass.
    while (t >= length) {
        if (!FireEvents(m_time, length, true))
            return;
        const std::string name = m_name;
        if (!m_loop) {
            // The final state and pose are set before the handler runs, so a Play made from
            // onComplete is not overwritten afterwards.
            m_time = length;
            m_playing = false;
            ApplyPose(length);
            Notify(onComplete, name);
            return;
        }
        t -= length;
        m_time = 0;
        // A false result means the handler has already set up new playback or cleared it; writing
        // m_time or the pose now would spoil that.
        if (!Notify(onComplete, name))
            return;
        if (++passes >= kMaxPassesPerStep) {
            // Passes beyond the limit are dropped without events or completions, but the position
            // within the clip stays right.
            t = std::fmod(t, length);
            break;
        }
    }
    if (!FireEvents(m_time, t, false))
        return;
    m_time = t;
    if (!m_holdPose || !m_loop)
        ApplyPose(t);
}

// Fires the events in [from, to), or [from, to] at the end of a pass.
bool ClipAnimation::FireEvents(float from, float to, bool throughEnd)
{
    // The early break relies on events being sorted by time. Half-open ranges keep an event on a
    // step boundary from firing twice: at 0.5 it is left out of [0, 0.5) and fires in [0.5, 0.6).
    const ClipData::Clip* clip = m_clip;
    for (const ClipData::Event& e : clip->events) {
        if (e.time < from)
            continue;
        if (e.time > to || (e.time == to && !throughEnd))
            break;
        if (!Notify(onEvent, e.name))
            return false;
    }
    return true;
}

// Calls back with a copy of the argument and of the handler, which the call may change.
// False when the handler started or cleared playback.
bool ClipAnimation::Notify(const Callback& callback, const std::string& argument)
{
    if (!callback)
        return true;
    const unsigned generation = m_generation;
    const Callback call = callback;
    const std::string copy = argument;
    call(copy);
    return generation == m_generation;
}

// Builds each part's pose from rest values and track samples, combines it with the parent's, and
// writes it to the part's object. Safe to call with no clip, which gives the rest pose.
void ClipAnimation::ApplyPose(float time)
{
    if (!m_data)
        return;
    const bool screen = Object().IsRect();
    std::vector<Pose> poses(m_parts.size());
    for (const int index : m_data->poseOrder) {
        const size_t i = size_t(index);
        const ClipData::Part& rest = m_data->parts[i];
        const ClipData::PartTrack* track =
            (m_clip && m_trackOf[i] >= 0) ? &m_clip->tracks[size_t(m_trackOf[i])] : nullptr;
        Pose local{rest.position, rest.scale, rest.rotation, rest.alpha};
        if (track) {
            // Tracks are relative to the rest pose: position and rotation add, scale and alpha
            // multiply. A rest rotation of 30 with a sample of 15 gives 45; a rest alpha of 0.5
            // with a sample of 0.5 gives 0.25.
            local.position += ClipData::Sample(track->position, time, Vec2{0, 0});
            local.scale = local.scale.Scaled(ClipData::Sample(track->scale, time, Vec2{1, 1}));
            local.rotation += ClipData::Sample(track->rotation, time, 0.0f);
            local.alpha *= ClipData::Sample(track->alpha, time, 1.0f);
            const std::string* sprite = ClipData::Sample(track->sprite, time);
            ShowSprite(m_parts[i], i, sprite ? *sprite : rest.sprite);
        } else {
            ShowSprite(m_parts[i], i, rest.sprite);
        }

        Pose& pose = poses[i];
        pose = local;
        if (rest.parent >= 0) {
            // poseOrder puts parents first, so their pose is final by now.
            const Pose& p = poses[size_t(rest.parent)];
            const float rad = p.rotation * 3.14159265f / 180.0f;
            // The offset is scaled, then rotated, then moved by the parent. With the parent at (5,
            // 5), scale 2 and rotation 90, a local (10, 0) becomes (20, 0), then (0, 20), and ends
            // at (5, 25).
            const Vec2 v = local.position.Scaled(p.scale);
            pose.position = p.position + Vec2{v.x * std::cos(rad) - v.y * std::sin(rad),
                                              v.x * std::sin(rad) + v.y * std::cos(rad)};
            pose.scale = p.scale.Scaled(local.scale);
            pose.rotation = p.rotation + local.rotation;
            pose.alpha = p.alpha * local.alpha;
        }

        PartState& part = m_parts[i];
        GameObject& object = *part.object;
        object.localScale = {pose.scale.x, pose.scale.y, 1};
        object.localRotation = pose.rotation;
        Color tint = color;
        tint.a *= pose.alpha;
        if (screen) {
            const Sprite& shown = part.image->sprite;
            // Both anchors sit at the skeleton's own pivot, so pose positions are measured from
            // there whatever its size.
            object.rect.anchorMin = object.rect.anchorMax = Object().rect.pivot;
            object.rect.pivot = rest.pivot;
            object.rect.size = (rest.size.x > 0 || rest.size.y > 0) ? rest.size : shown.size;
            object.rect.anchoredPosition = pose.position;
            // An image without a picture would draw a plain rectangle.
            if (!shown)
                tint.a = 0;
            part.image->color = tint;
        } else {
            // World parts convert pixels to units, so 250 becomes 2.5; UI parts above take the
            // position unconverted.
            object.localPosition = {pose.position.x / kPixelsPerUnit, pose.position.y / kPixelsPerUnit, 0};
            part.renderer->color = tint;
            part.renderer->sortingOrder = sortingOrder;
        }
    }
}

void ClipAnimation::ShowSprite(PartState& part, size_t index, const std::string& path, bool force)
{
    // ApplyPose calls this for every part each time, so an unchanged path must cost no sprite
    // copy.
    if (part.shown == path && !force)
        return;
    part.shown = path;
    Sprite sprite;
    auto it = part.sprites.find(path);
    if (it != part.sprites.end())
        sprite = it->second;
    else {
        // A path that was not loaded gives a blank sprite that keeps the part's rest pivot and
        // size.
        sprite.pivot = m_data->parts[index].pivot;
        sprite.size = m_data->parts[index].size;
    }
    if (part.image)
        part.image->sprite = sprite;
    if (part.renderer)
        part.renderer->sprite = sprite;
}

GameObject* ClipAnimation::Part(const std::string& name) const
{
    const int index = m_data ? m_data->FindPart(name) : -1;
    // The pointer is good only until the next Setup, which destroys the part objects.
    return index >= 0 ? m_parts[size_t(index)].object : nullptr;
}

const std::string& ClipAnimation::PartSprite(const std::string& name) const
{
    const int index = m_data ? m_data->FindPart(name) : -1;
    // Returns a reference, so the fallback has to be a lasting object and not a temporary.
    return index >= 0 ? m_parts[size_t(index)].shown : kNone;
}

Vec2 ClipAnimation::Size() const
{
    return m_data ? m_data->size : Vec2{};
}

void ClipAnimation::WarnOnce(const std::string& key, const std::string& message)
{
    // insert reports true only for a new key, so a fault repeated every frame is logged once.
    if (m_warned.insert(key).second)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
}

} // namespace engine
