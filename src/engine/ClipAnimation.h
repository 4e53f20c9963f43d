#pragma once

#include "engine/ClipData.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class ClipLibrary;
class GameObject;
class Image;
class SpriteLibrary;
class SpriteRenderer;

// A skeleton made of parts (one child object each, drawn in the file's order) that plays
// named clips from a clip file. On a world object the parts are sprites (100 pixels to the
// unit); on a screen-space object they are images placed around its pivot. The skeleton's
// origin is the object's position (world) or its pivot (screen).
//
// Playback runs in Update on scaled frame time (or real time with `unscaledTime`), times
// `timeScale`, and pauses while the object is hidden. A looping clip's pose follows the
// engine's ambient rate (Time::SetAmbientRate): it changes only on its ticks. Over one pass, each event fires once
// when playback reaches its time, an event at 0 included, an event at the clip's length
// just before the pass completes. `onComplete` follows the end of every pass, also of a
// looping clip, once per pass however many passes one frame covers. A clip that is not
// looping then holds its last pose. Callbacks may call Play or ClearTracks: the rest of
// that frame's playback of the old clip is dropped.
class ClipAnimation : public Component {
public:
    using Callback = std::function<void(const std::string&)>;

    // Builds the parts of anim/<file>. A missing or malformed file (logged by the library)
    // changes nothing and gives false; playing an empty skeleton does nothing.
    bool Load(ClipLibrary& clips, SpriteLibrary& sprites, const std::string& file);
    // Builds the parts from parsed data (replacing earlier parts). Each picture is loaded
    // once here, at its part's size; empty sprites are drawn as nothing.
    bool Setup(std::shared_ptr<const ClipData> data, SpriteLibrary& sprites);
    bool IsLoaded() const { return m_data != nullptr; }
    const ClipData* Data() const { return m_data.get(); }

    // Starts `name` from its beginning (again, if it is playing) and shows its first pose
    // at once. Only track 0 exists. An unknown name is logged once and changes nothing.
    void Play(int track, const std::string& name, bool loop);
    // Stops playback without callbacks; the parts keep their current pose.
    void ClearTracks();
    bool HasClip(const std::string& name) const;
    // The clip last started; it stays after a clip that is not looping ends. "" after
    // ClearTracks or before any Play.
    const std::string& CurrentClip() const { return m_name; }
    bool IsPlaying() const { return m_playing; }
    bool IsLooping() const { return m_loop; }
    // Seconds into the current pass.
    float ClipTime() const { return m_time; }
    // Moves playback on by `seconds` (already scaled), firing events and completions.
    void Advance(float seconds);

    Callback onComplete; // with the clip's name, at the end of every pass
    Callback onEvent;    // with the event's name
    float timeScale = 1;
    bool unscaledTime = false;
    Color color = Color::White(); // multiplies every part's colour
    int sortingOrder = 0;         // of the part sprites, world skeletons only

    GameObject* Part(const std::string& name) const;
    // The picture a part shows now ("" for none or an unknown part).
    const std::string& PartSprite(const std::string& name) const;
    // The skeleton's bounding box in pixels, from the file.
    Vec2 Size() const;

    void Update() override;

private:
    struct PartState {
        GameObject* object = nullptr;
        SpriteRenderer* renderer = nullptr;
        Image* image = nullptr;
        std::map<std::string, Sprite> sprites; // by path
        std::string shown;
    };

    void ApplyPose(float time);
    void ShowSprite(PartState& part, size_t index, const std::string& path, bool force = false);
    // False when a callback started or cleared playback.
    bool FireEvents(float from, float to, bool throughEnd);
    bool Notify(const Callback& callback, const std::string& argument);
    void WarnOnce(const std::string& key, const std::string& message);

    std::shared_ptr<const ClipData> m_data;
    std::vector<PartState> m_parts;
    const ClipData::Clip* m_clip = nullptr;
    std::vector<int> m_trackOf;   // part → index into the clip's tracks, -1 for none
    std::string m_name;
    float m_time = 0;
    bool m_loop = false;
    bool m_playing = false;
    unsigned m_generation = 0; // changes with every Play and ClearTracks
    bool m_holdPose = false;   // in Update, between two ambient ticks
    unsigned long long m_poseTick = ~0ull;
    std::set<std::string> m_warned;
};

} // namespace engine
