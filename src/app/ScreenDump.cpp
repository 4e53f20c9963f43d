#include "app/ScreenDump.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "progression/HomeUI.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace app {

namespace {

// A layer over the whole screen that catches presses: a popup's dim.
bool IsPressCatcher(const engine::GameObject& o)
{
    const engine::RectTransform& r = o.rect;
    const engine::Image* image = o.Get<engine::Image>();
    return o.IsRect() && image && image->takesHits && r.anchorMin == engine::Vec2{0, 0} &&
           r.anchorMax == engine::Vec2{1, 1} && r.size == engine::Vec2{0, 0};
}

bool IsScreenRoot(const engine::GameObject& o)
{
    // Scene roots (the canvas, the fader and dialog layers) hold screens but are none.
    if (!o.IsRect() || !o.Parent())
        return false;
    if (o.Get<HomeUI>())
        return true;
    // A dim with something on it is a screen of its own (the game over layer, the loading
    // overlay); a bare dim is the backdrop of its parent.
    if (IsPressCatcher(o) && !o.Children().empty())
        return true;
    for (const auto& child : o.Children())
        if (child->ActiveSelf() && (child->Get<PopupCurve>() || IsPressCatcher(*child)))
            return true;
    return false;
}

struct Contents {
    nlohmann::json texts = nlohmann::json::array();
    nlohmann::json buttons = nlohmann::json::array();
};

// What `o`'s shown branch holds, leaving out the branches in `skip` (screens of their own).
void Collect(const engine::GameObject& o, const std::vector<const engine::GameObject*>& skip, Contents& out)
{
    if (!o.ActiveInHierarchy() || o.IsDestroyed() || std::find(skip.begin(), skip.end(), &o) != skip.end())
        return;
    if (const auto* text = o.Get<engine::Text>(); text && !text->text.empty() && text->color.a > 0)
        out.texts.push_back(text->text);
    if (const auto* button = o.Get<engine::Button>(); button && button->interactable)
        out.buttons.push_back(button->ButtonName());
    for (const auto& child : o.Children())
        Collect(*child, skip, out);
}

nlohmann::json Entry(const std::string& name, const Contents& contents)
{
    return {{"name", name}, {"texts", contents.texts}, {"buttons", contents.buttons}};
}

} // namespace

nlohmann::json DumpScreens(const engine::Engine& engine)
{
    std::vector<const engine::GameObject*> roots; // outermost first, in drawing order
    engine.VisitActive([&](engine::GameObject& o) {
        for (const engine::GameObject* root : roots)
            for (const engine::GameObject* p = o.Parent(); p; p = p->Parent())
                if (p == root)
                    return true;
        if (IsScreenRoot(o))
            roots.push_back(&o);
        return true;
    });

    // The persistent scene is walked first, but its fader and dialog layers are drawn last.
    auto onLayer = [&](const engine::GameObject* o) {
        for (const engine::GameObject* p = o->Parent(); p; p = p->Parent())
            if (p == &engine.FaderLayer() || p == &engine.DialogLayer())
                return true;
        return false;
    };
    std::stable_partition(roots.begin(), roots.end(), [&](const engine::GameObject* o) { return !onLayer(o); });

    nlohmann::json screens = nlohmann::json::array();
    if (const engine::Scene* scene = engine.ActiveScene()) {
        Contents base;
        Collect(scene->Canvas(), roots, base);
        screens.push_back(Entry(scene->Name(), base));
    }
    for (const engine::GameObject* root : roots) {
        Contents contents;
        Collect(*root, {}, contents);
        screens.push_back(Entry(root->Name(), contents));
    }
    return screens;
}

} // namespace app
