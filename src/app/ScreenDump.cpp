#include "app/ScreenDump.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/HomeUI.h"
#include "ui/PopupCurve.h"

#include <nlohmann/json.hpp>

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
    if (!o.IsRect())
        return false;
    if (o.Get<HomeUI>())
        return true;
    // A dim with something on it is a screen of its own (the game over layer, the loading
    // overlay); a bare dim is the backdrop of its parent.
    if (IsPressCatcher(o) && !o.Children().empty())
        return true;
    for (const auto& child : o.Children())
        if (child->Get<PopupCurve>() || IsPressCatcher(*child))
            return true;
    return false;
}

void Collect(const engine::GameObject& o, nlohmann::json& texts, nlohmann::json& buttons)
{
    if (!o.ActiveInHierarchy() || o.IsDestroyed())
        return;
    if (const auto* text = o.Get<engine::Text>(); text && !text->text.empty() && text->color.a > 0)
        texts.push_back(text->text);
    if (const auto* button = o.Get<engine::Button>(); button && button->interactable)
        buttons.push_back(button->ButtonName());
    for (const auto& child : o.Children())
        Collect(*child, texts, buttons);
}

} // namespace

nlohmann::json DumpScreens(const engine::Engine& engine)
{
    nlohmann::json screens = nlohmann::json::array();
    std::vector<const engine::GameObject*> inside; // the roots found, whose branch is theirs
    engine.VisitActive([&](engine::GameObject& o) {
        for (const engine::GameObject* root : inside)
            for (const engine::GameObject* p = o.Parent(); p; p = p->Parent())
                if (p == root)
                    return true;
        if (!IsScreenRoot(o))
            return true;
        inside.push_back(&o);
        nlohmann::json texts = nlohmann::json::array(), buttons = nlohmann::json::array();
        Collect(o, texts, buttons);
        screens.push_back({{"name", o.Name()}, {"texts", texts}, {"buttons", buttons}});
        return true;
    });
    return screens;
}

} // namespace app
