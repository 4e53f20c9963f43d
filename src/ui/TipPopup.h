#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
} // namespace engine
namespace platform {
struct Services;
}

class GameManager;
class PopupCurve;

// A popup that shows how play works and has nothing to press but its close button. It sits
// on the popup's root object, hides it when the scene starts, and opens only when someone
// calls ShowTipPopup().
class TipPopup : public engine::Component {
public:
    struct Parts {
        PopupCurve* popupCurve = nullptr; // the panel's slide
        // Plays the button sound; the live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    // Shows the root, then the panel, which slides in.
    void ShowTipPopup();
    // Bound to the button "CLOSE": the panel slides out.
    void OnTouchButton(const std::string& name);

    void Started() override;

    // Builds the whole popup under `parent` (the canvas when null), hidden: a dimmed
    // backdrop that catches presses, and a panel with the tip and the "CLOSE" button whose
    // slide also hides the root. Pictures come from services.sprites and the tiles from
    // services.fonts; without them it is drawn from plain shapes.
    static TipPopup& Build(engine::Scene& scene, engine::GameObject* parent, const platform::Services& services);

private:
    Parts m_parts;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
};
