/*
 * Parses the JSON text of a clip file into ClipData and samples its keys at a given time. Parse
 * reads all parts first, then resolves parent names, then reads the clips, because parents may be
 * listed after their children and tracks store part indexes. The helpers report a fault by
 * throwing Malformed with its place in the file, and Parse turns that into an error text and a
 * null result, so no half-read data gets out. Sampling uses binary search and depends on the time
 * order that KeyTime enforces while parsing.
 */
#include "engine/ClipData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Thrown while parsing; carries where in the file the fault is.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn so that functions such as ParseEase may end in a call to it without returning a
// value.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw Malformed(where + ": " + what);
}

float Number(const json& v, const std::string& where)
{
    // Strict about type: a quoted "5" is refused rather than converted.
    if (!v.is_number())
        Fail(where, "expected a number, got " + v.dump());
    const double d = v.get<double>();
    if (!std::isfinite(d))
        Fail(where, "expected a finite number");
    return float(d);
}

// Both components share one `where`, so a fault in either is reported under the field's name.
Vec2 Pair(const json& v, const std::string& where)
{
    if (!v.is_array() || v.size() != 2)
        Fail(where, "expected [x, y], got " + v.dump());
    return {Number(v[0], where), Number(v[1], where)};
}

std::string String(const json& v, const std::string& where)
{
    if (!v.is_string())
        Fail(where, "expected a string, got " + v.dump());
    return v.get<std::string>();
}

ClipData::Ease ParseEase(const json& v, const std::string& where)
{
    // The match is exact, so "Linear" with a capital fails like any unknown word.
    const std::string name = String(v, where);
    if (name == "linear")
        return ClipData::Ease::Linear;
    if (name == "smooth")
        return ClipData::Ease::Smooth;
    if (name == "step")
        return ClipData::Ease::Step;
    Fail(where, "unknown ease \"" + name + "\" (use \"linear\", \"smooth\" or \"step\")");
}

// Callers check the key's element count first, so key[0] exists. Equal times are allowed and make
// a jump: with two keys at 0.5, values blend towards the first until 0.5 and take the second from
// 0.5 on.
float KeyTime(const json& key, float previous, const std::string& where)
{
    const float t = Number(key[0], where);
    if (t < 0)
        Fail(where, "key time is negative");
    if (t < previous)
        Fail(where, "keys are out of time order");
    return t;
}

const json& KeyList(const json& v, const std::string& where)
{
    // The json type can also be iterated when it is an object, a single value or null; without
    // this check a null would pass as an empty key list.
    if (!v.is_array())
        Fail(where, "expected a list of keys");
    return v;
}

// [time, x, y, ease?]
std::vector<ClipData::VectorKey> VectorKeys(const json& v, const std::string& where)
{
    std::vector<ClipData::VectorKey> keys;
    // Starting at 0 lets the first key have any time from 0 up.
    float last = 0;
    for (const json& k : KeyList(v, where)) {
        if (!k.is_array() || k.size() < 3 || k.size() > 4)
            Fail(where, "expected [time, x, y] or [time, x, y, ease], got " + k.dump());
        ClipData::VectorKey key;
        // This key's time becomes the lower limit for the next one.
        key.time = last = KeyTime(k, last, where);
        key.value = {Number(k[1], where), Number(k[2], where)};
        // The ease shapes the stretch that leads up to this key, as SampleKeys reads it from the
        // later key of a pair. On the first key it has no effect.
        if (k.size() == 4)
            key.ease = ParseEase(k[3], where);
        keys.push_back(key);
    }
    return keys;
}

// [time, value, ease?]
std::vector<ClipData::ScalarKey> ScalarKeys(const json& v, const std::string& where)
{
    std::vector<ClipData::ScalarKey> keys;
    float last = 0;
    for (const json& k : KeyList(v, where)) {
        // One element shorter than a vector key, so here the optional ease is element 2.
        if (!k.is_array() || k.size() < 2 || k.size() > 3)
            Fail(where, "expected [time, value] or [time, value, ease], got " + k.dump());
        ClipData::ScalarKey key;
        key.time = last = KeyTime(k, last, where);
        key.value = Number(k[1], where);
        if (k.size() == 3)
            key.ease = ParseEase(k[2], where);
        keys.push_back(key);
    }
    return keys;
}

// [time, "path.svg"]
std::vector<ClipData::SpriteKey> SpriteKeys(const json& v, const std::string& where)
{
    std::vector<ClipData::SpriteKey> keys;
    float last = 0;
    for (const json& k : KeyList(v, where)) {
        // Pictures switch and do not blend, so a fourth kind of element such as an ease has no
        // place here and is refused.
        if (!k.is_array() || k.size() != 2)
            Fail(where, "expected [time, \"picture.svg\"], got " + k.dump());
        ClipData::SpriteKey key;
        key.time = last = KeyTime(k, last, where);
        key.sprite = String(k[1], where);
        keys.push_back(key);
    }
    return keys;
}

// Reads one part and hands its parent back by name through `parent`, since that part may come
// later in the list and have no index yet. LinkParents resolves it afterwards.
ClipData::Part ParsePart(const json& v, const ClipData& data, size_t index, std::string& parent)
{
    // Until the name is known, messages can only point to the part by its index.
    std::string where = "parts[" + std::to_string(index) + "]";
    if (!v.is_object())
        Fail(where, "expected an object");
    ClipData::Part part;
    if (!v.contains("name"))
        Fail(where, "a part needs a \"name\"");
    part.name = String(v["name"], where + ".name");
    if (part.name.empty())
        Fail(where, "a part's name is empty");
    where = "part \"" + part.name + "\"";
    // `data` holds just the parts read before this one, so the later of two equal names is the one
    // reported.
    if (data.FindPart(part.name) >= 0)
        Fail(where, "the name is used twice");
    // Going over the fields that are present, rather than asking for known ones, is what turns a
    // misspelt field into an error.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& field = it.key();
        const json& value = it.value();
        const std::string at = where + "." + field;
        if (field == "name")
            continue;
        else if (field == "sprite")
            part.sprite = String(value, at);
        else if (field == "parent")
            parent = String(value, at);
        else if (field == "pivot")
            part.pivot = Pair(value, at);
        else if (field == "position")
            part.position = Pair(value, at);
        else if (field == "size") {
            part.size = Pair(value, at);
            // Zero is accepted: with [0, 0] ClipAnimation uses the picture's own size.
            if (part.size.x < 0 || part.size.y < 0)
                Fail(at, "a size is never negative");
        } else if (field == "rotation")
            part.rotation = Number(value, at);
        else if (field == "scale")
            part.scale = Pair(value, at);
        else if (field == "alpha")
            part.alpha = Number(value, at);
        else
            Fail(at, "unknown field");
    }
    return part;
}

// Resolves parent names and orders the parts so each comes after its parent.
void LinkParents(ClipData& data, const std::vector<std::string>& parents)
{
    // Runs after all parts are read, so that a parent can be found wherever it stands in the list.
    const size_t n = data.parts.size();
    for (size_t i = 0; i < n; ++i) {
        if (parents[i].empty())
            continue;
        const std::string at = "part \"" + data.parts[i].name + "\".parent";
        const int p = data.FindPart(parents[i]);
        if (p < 0)
            Fail(at, "no part is named \"" + parents[i] + "\"");
        // The loop check below would catch this as well, but this message is clearer.
        if (size_t(p) == i)
            Fail(at, "a part cannot be its own parent");
        data.parts[i].parent = p;
    }
    enum { kNew, kVisiting, kDone };
    // kVisiting marks parts on the chain being walked, kDone those already in poseOrder.
    std::vector<int> mark(n, kNew);
    data.poseOrder.clear();
    for (size_t start = 0; start < n; ++start) {
        // Walk up to the first ancestor not yet placed, then place the chain top down.
        std::vector<int> chain;
        // With 0 a child of 1 and 1 a child of 2, start 0 collects the chain 0, 1, 2, and placing
        // it in reverse gives the order 2, 1, 0. Starts 1 and 2 then find their part done and add
        // nothing.
        for (int i = int(start); i >= 0 && mark[size_t(i)] != kDone; i = data.parts[size_t(i)].parent) {
            // Each finished chain is marked kDone as a whole, so a kVisiting part can only belong
            // to the current chain: the walk has come back to itself.
            if (mark[size_t(i)] == kVisiting)
                Fail("part \"" + data.parts[size_t(i)].name + "\".parent", "the parents form a loop");
            mark[size_t(i)] = kVisiting;
            chain.push_back(i);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            mark[size_t(*it)] = kDone;
            data.poseOrder.push_back(*it);
        }
    }
}

// A property that is absent leaves its key list empty, and sampling then answers with the rest
// value given by the caller.
ClipData::PartTrack ParseTrack(const json& v, int part, const std::string& where)
{
    if (!v.is_object())
        Fail(where, "expected an object of key lists");
    ClipData::PartTrack track;
    track.part = part;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& property = it.key();
        const std::string at = where + "." + property;
        if (property == "position")
            track.position = VectorKeys(it.value(), at);
        else if (property == "scale")
            track.scale = VectorKeys(it.value(), at);
        else if (property == "rotation")
            track.rotation = ScalarKeys(it.value(), at);
        else if (property == "alpha")
            track.alpha = ScalarKeys(it.value(), at);
        else if (property == "sprite")
            track.sprite = SpriteKeys(it.value(), at);
        else
            Fail(at, "unknown property (use position, scale, rotation, alpha or sprite)");
    }
    return track;
}

// The default length of a clip: with the last key at 0.8 and an event at 1.2 it is 1.2. A clip
// without keys or events gets 0. Looking only at the back of each list works because the keys are
// in time order and ParseClip sorts the events before calling this.
float LastTime(const ClipData::Clip& clip)
{
    float t = 0;
    // Generic because the lists hold different key types that share only a `time` member.
    auto note = [&](const auto& keys) {
        if (!keys.empty())
            t = std::max(t, keys.back().time);
    };
    for (const auto& track : clip.tracks) {
        note(track.position);
        note(track.scale);
        note(track.rotation);
        note(track.alpha);
        note(track.sprite);
    }
    note(clip.events);
    return t;
}

ClipData::Clip ParseClip(const std::string& name, const json& v, const ClipData& data)
{
    const std::string where = "clip \"" + name + "\"";
    if (!v.is_object())
        Fail(where, "expected an object");
    ClipData::Clip clip;
    clip.name = name;
    // A separate flag, because a length of 0 written in the file is valid and must not be replaced
    // by the computed one.
    bool hasLength = false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& field = it.key();
        const std::string at = where + "." + field;
        if (field == "length") {
            clip.length = Number(it.value(), at);
            if (clip.length < 0)
                Fail(at, "a length is never negative");
            hasLength = true;
        } else if (field == "tracks") {
            if (!it.value().is_object())
                Fail(at, "expected an object: part name to key lists");
            for (auto t = it.value().begin(); t != it.value().end(); ++t) {
                // Tracks name their part in the file but store its index, so the parts must be
                // complete before any clip is read.
                const int part = data.FindPart(t.key());
                const std::string trackAt = where + " track \"" + t.key() + "\"";
                if (part < 0)
                    Fail(trackAt, "no part has this name");
                // Keys of a JSON object are unique once parsed, so a part gets at most one track
                // per clip, as the lookup in ClipAnimation::Play expects.
                clip.tracks.push_back(ParseTrack(t.value(), part, trackAt));
            }
        } else if (field == "events") {
            if (!it.value().is_array())
                Fail(at, "expected a list of [time, name]");
            for (const json& e : it.value()) {
                if (!e.is_array() || e.size() != 2)
                    Fail(at, "expected [time, name], got " + e.dump());
                ClipData::Event event;
                event.time = Number(e[0], at);
                event.name = String(e[1], at);
                if (event.time < 0)
                    Fail(at, "event \"" + event.name + "\" has a negative time");
                clip.events.push_back(event);
            }
            // Events may be listed in any order, but playback stops at the first one that lies too
            // late. The stable sort lets events at the same time fire in file order.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        } else
            Fail(at, "unknown field");
    }
    // Waits until all fields are read, since the result depends on both tracks and events.
    if (!hasLength)
        clip.length = LastTime(clip);
    // An event exactly at the length is accepted and fires as the pass ends. Keys past the length
    // are allowed too; they still shape the blend up to the end.
    for (const auto& e : clip.events)
        if (e.time > clip.length)
            Fail(where, "event \"" + e.name + "\" at " + std::to_string(e.time) +
                            " s comes after the clip's end; it would never fire");
    return clip;
}

// Maps progress between two keys, 0 to 1, to the share of the later value.
float Shape(ClipData::Ease ease, float u)
{
    switch (ease) {
    case ClipData::Ease::Linear:
        return u;
    case ClipData::Ease::Smooth:
        // Starts and ends with zero slope: u = 0.25 gives 0.0625 * 2.5 = 0.156, and u = 0.5 stays
        // 0.5.
        return u * u * (3 - 2 * u);
    case ClipData::Ease::Step:
        // Holds the earlier value through the whole stretch. The later value appears at its own
        // key time, when NextKey has moved past that key.
        return 0;
    }
    return u;
}

// Index of the first key after `time`, for keys in time order.
template <class Key>
size_t NextKey(const std::vector<Key>& keys, float time)
{
    // With keys at 0, 1 and 2, time 1 gives index 2, so a key counts as reached at its exact time.
    // A time before the first key gives 0, and one at or after the last gives keys.size().
    return size_t(std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Key& k) { return t < k.time; }) -
                  keys.begin());
}

template <class Key, class Value>
Value SampleKeys(const std::vector<Key>& keys, float time, Value rest)
{
    if (keys.empty())
        return rest;
    const size_t next = NextKey(keys, time);
    // Before the first key its value already holds; `rest` is used only when there are no keys at
    // all.
    if (next == 0)
        return keys.front().value;
    if (next == keys.size())
        return keys.back().value;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    // a.time <= time < b.time holds here, so the divisor is above 0 even when other keys share a
    // time. Linear keys of 10 at 1 s and 20 at 3 s give u = 0.25 at 1.5 s, and so 12.5.
    const float u = Shape(b.ease, (time - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * u;
}

} // namespace

std::shared_ptr<const ClipData> ClipData::Parse(const std::string& text, std::string& error)
{
    auto data = std::make_shared<ClipData>();
    try {
        // The `true` makes syntax errors throw, so they reach the json::exception handler below.
        const json root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
        if (!root.is_object())
            Fail("file", "expected an object with \"parts\" and \"clips\"");
        if (root.contains("size"))
            data->size = Pair(root["size"], "size");
        if (!root.contains("parts") || !root["parts"].is_array())
            Fail("file", "\"parts\" must be a list of parts");
        const json& parts = root["parts"];
        // Runs parallel to data->parts: parents[i] is the parent name of part i, or empty when it
        // has none.
        std::vector<std::string> parents(parts.size());
        // The parts are added one at a time because ParsePart checks each name against those
        // already in data.
        for (size_t i = 0; i < parts.size(); ++i)
            data->parts.push_back(ParsePart(parts[i], *data, i, parents[i]));
        LinkParents(*data, parents);
        if (root.contains("clips")) {
            const json& clips = root["clips"];
            if (!clips.is_object())
                Fail("clips", "expected an object: clip name to clip");
            // One faulty clip rejects the whole file, since its exception leaves this loop and the
            // data built so far is dropped.
            for (auto it = clips.begin(); it != clips.end(); ++it)
                data->clips[it.key()] = ParseClip(it.key(), it.value(), *data);
        }
    } catch (const json::exception& e) {
        // `error` is written only on failure; after a success it still holds whatever the caller
        // had in it.
        error = e.what();
        return nullptr;
    } catch (const Malformed& e) {
        error = e.what();
        return nullptr;
    }
    return data;
}

int ClipData::FindPart(const std::string& name) const
{
    // Parsing refuses repeated names, so the first match is the only one. The search is linear in
    // the number of parts.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return int(i);
    return -1;
}

const ClipData::Clip* ClipData::FindClip(const std::string& name) const
{
    auto it = clips.find(name);
    // The pointer leads into this object's own map, so it is valid only while the ClipData lives;
    // ClipAnimation holds a shared pointer for that reason.
    return it == clips.end() ? nullptr : &it->second;
}

// Lists the pictures a part can show, its rest picture first and then those from its sprite tracks
// in all clips, each path once and empty ones left out.
std::vector<std::string> ClipData::SpritesOf(int part) const
{
    std::vector<std::string> paths;
    auto add = [&](const std::string& p) {
        if (!p.empty() && std::find(paths.begin(), paths.end(), p) == paths.end())
            paths.push_back(p);
    };
    // An index out of range gives an empty list rather than an error.
    if (part < 0 || size_t(part) >= parts.size())
        return paths;
    add(parts[size_t(part)].sprite);
    for (const auto& [name, clip] : clips)
        for (const auto& track : clip.tracks)
            if (track.part == part)
                for (const auto& key : track.sprite)
                    add(key.sprite);
    return paths;
}

Vec2 ClipData::Sample(const std::vector<VectorKey>& keys, float time, Vec2 rest)
{
    return SampleKeys(keys, time, rest);
}

float ClipData::Sample(const std::vector<ScalarKey>& keys, float time, float rest)
{
    return SampleKeys(keys, time, rest);
}

const std::string* ClipData::Sample(const std::vector<SpriteKey>& keys, float time)
{
    if (keys.empty())
        return nullptr;
    const size_t next = NextKey(keys, time);
    return &keys[next == 0 ? 0 : next - 1].sprite;
}

} // namespace engine
