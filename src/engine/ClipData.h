#pragma once

#include "engine/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One parsed clip file (assets/anim/<skeleton>.json): a skeleton's parts and its named
// clips. Immutable once parsed; skeletons share it.
//
// Meaning of the values: part positions are pixels from the parent's pivot (a root part:
// from the skeleton's origin), y up; rotations are degrees counter-clockwise. A clip's
// keys are offsets to the rest pose: position and rotation are added, scale and alpha
// multiplied. A key's ease shapes the segment that ends at that key.
class ClipData {
public:
    enum class Ease { Linear, Smooth, Step };

    struct VectorKey {
        float time = 0;
        Vec2 value;
        Ease ease = Ease::Linear;
    };
    struct ScalarKey {
        float time = 0;
        float value = 0;
        Ease ease = Ease::Linear;
    };
    struct SpriteKey {
        float time = 0;
        std::string sprite; // relative to assets/svg; "" shows nothing
    };
    // A clip's keys for one part; a part without a track keeps its rest pose.
    struct PartTrack {
        int part = -1;
        std::vector<VectorKey> position;
        std::vector<VectorKey> scale;
        std::vector<ScalarKey> rotation;
        std::vector<ScalarKey> alpha;
        std::vector<SpriteKey> sprite;
    };
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Clip {
        std::string name;
        float length = 0; // seconds of one pass
        std::vector<PartTrack> tracks;
        std::vector<Event> events; // ordered by time
    };
    struct Part {
        std::string name;
        std::string sprite;
        int parent = -1; // may be listed later: a wing drawn behind the body can hang on it
        Vec2 pivot{0.5f, 0.5f};
        Vec2 position;
        Vec2 size; // (0, 0): the picture's own size
        float rotation = 0;
        Vec2 scale{1, 1};
        float alpha = 1;
    };

    // Parses a clip file's text (comments allowed). On failure gives nullptr and says what
    // is wrong, and where, in `error`.
    static std::shared_ptr<const ClipData> Parse(const std::string& text, std::string& error);

    Vec2 size; // the skeleton's bounding box in pixels, for layout
    std::vector<Part> parts; // drawn in this order, later on top
    std::vector<int> poseOrder; // every part once, each after its parent
    std::map<std::string, Clip> clips;

    int FindPart(const std::string& name) const; // -1 when absent
    const Clip* FindClip(const std::string& name) const;
    // Every picture a part can show (rest sprite and swaps), each once, "" left out.
    std::vector<std::string> SpritesOf(int part) const;

    // Values at `time`: before the first key the first key's, after the last the last's;
    // no keys give `rest`.
    static Vec2 Sample(const std::vector<VectorKey>& keys, float time, Vec2 rest);
    static float Sample(const std::vector<ScalarKey>& keys, float time, float rest);
    // nullptr when there are no keys.
    static const std::string* Sample(const std::vector<SpriteKey>& keys, float time);
};

} // namespace engine
