#pragma once

#include "board/EnumTable.h"
#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// clang-format off
#define ALERTMANAGER_ALERTTYPE(X) X(OK, 0) X(YES_OR_NO, 1)
// clang-format on

namespace engine {
class Engine;
class FocusNavigator;
class FontLibrary;
class GameObject;
class Text;
class Scene;
class SpriteLibrary;
} // namespace engine
namespace platform {
class Translations;
}

// Modal message dialogs drawn by the game on the engine's dialog layer: a title, a message
// and one button ("OK") or two ("Yes", "no"). The buttons go by those names in every
// language; their captions are the player's language's, in capitals. Dialogs asked for while
// one is open wait in line and open one after another. Handlers run on the main loop, after
// the dialog closed.
//
// The back key (Escape, a pad's B) answers the shown dialog with its cancel choice, as on
// phones: "no" for Yes/no, "OK" for an OK dialog; keys and pads start on that choice too. A
// press made before the dialog showed answers nothing.
// While the manager takes the back key (TakesBackKey), other readers leave it alone.
class AlertManager : public engine::Component {
public:
    // Buttons of a native dialog.
    enum class AlertType : int32_t { ALERTMANAGER_ALERTTYPE(CUSTOM_ENUM_MEMBER) };
    using Handler = std::function<void()>;

    // The live manager, made on a surviving object named "AlertManager" when none exists.
    static AlertManager* Instance();

    struct Parts {
        // Pictures of the buttons; without it they are drawn as plain rounded shapes.
        engine::SpriteLibrary* sprites = nullptr;
        // The buttons' captions in the player's language; without it, their names.
        const platform::Translations* translations = nullptr;
        // Shrinks a caption that would run over its button.
        engine::FontLibrary* fonts = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    // Returns at once; the dialog opens in the next frame (or when those before it close).
    // A missing handler does nothing.
    void ShowDialog(const std::string& title, const std::string& message, AlertType type,
                    Handler positiveCallFunc = nullptr, Handler negativeCallFunc = nullptr);
    // The back key's question on the bare board and on the title: Yes ends the game.
    void AskToQuit();
    // The manager, when this frame's back press is still nobody's: no screen closed with it
    // (`focus`) and no dialog answers or waits for it. Null otherwise.
    static AlertManager* BackKeyLeft(engine::Engine& engine, const engine::FocusNavigator* focus);

    void Created() override;
    void Update() override;
    void Destroyed() override;

    bool IsOpen() const { return m_open != nullptr; }
    std::size_t PendingCount() const { return m_queue.size(); }
    // True while a dialog is shown or waiting, and in the frame the back key answered one;
    // the same in whichever order the manager and the reader update.
    bool TakesBackKey() const;
    // The open dialog's title, message and button captions; null when none is open.
    nlohmann::json DumpState() const;

    static std::vector<std::string> Captions(AlertType type);
    // The caption the back key answers with.
    static std::string CancelCaption(AlertType type);
    // The dimmed layer that keeps presses from what lies under a modal screen; every
    // popup's backdrop is this one, so dialogs and popups dim alike.
    static engine::GameObject& Backdrop(engine::Scene& scene, engine::GameObject& parent);

private:
    struct Request {
        std::string title;
        std::string message;
        AlertType type = AlertType::OK;
        Handler positive;
        Handler negative;
    };

    void OpenNext();
    void Answer(const std::string& caption);
    void CloseOpen();
    engine::GameObject& MakeButton(engine::GameObject& parent, const std::string& caption, float x,
                                   const char* sprite);
    // The caption drawn on the button called `name`.
    std::string CaptionOf(const std::string& name) const;
    void FitCaption(engine::Text& text, float width) const;

    Parts m_parts;
    AlertType m_type = AlertType::OK;
    Handler m_positiveCallFunc;
    Handler m_negativeCallFunc;

    std::deque<Request> m_queue;
    Request m_current;
    engine::GameObject* m_open = nullptr;
    engine::GameObject* m_panel = nullptr;
    float m_openSeconds = 0;
    unsigned long long m_openFrame = 0;
    unsigned long long m_backKeyFrame = ~0ull;
};

CUSTOM_ENUM_TABLE(AlertManager::AlertType, ALERTMANAGER_ALERTTYPE)
