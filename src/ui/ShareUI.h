#pragma once

#include "board/Board.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vec2.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <future>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {
class GameObject;
class Image;
class SpriteLibrary;
class Text;
} // namespace engine
namespace platform {
class Clock;
}

class PopupCurve;

// The share screen: a preview picture and a row of targets (FACEBOOK, TWITTER, MIVO) that
// rises from below each time the screen opens. A press posts the prepared message, the
// share link and the picture file through ShareManager. The screen must be shown when the
// scene is built: its start writes the fixed picture file (screenShot.png) once and hides it.
// Each game over then draws the board as it ended into a picture of its own (ShareGallery),
// which the preview shows and every target is handed; before the first, the fixed one.
class ShareUI : public engine::Component {
public:
    static constexpr float MOVE_TIME = 0.3f;

    struct Parts {
        engine::Curve curve = engine::Curve::Linear(0, 0, 1, 1); // slide progress to factor
        engine::GameObject* shareBtnsTr = nullptr; // the row of targets
        engine::Image* screenShotImage = nullptr; // the preview
        // The picture behind the preview's sprite, written to the file; none writes nothing.
        std::shared_ptr<SDL_Surface> screenShotPicture;
        PopupCurve* popupCurve = nullptr;
        engine::Text* messageText = nullptr; // shows the message that will be posted
        std::string dataDir; // the persistent data folder
        std::string shareUrl; // the link placed in posts
        // Draws a game's final board with its score and the game's name; none draws nothing.
        std::function<std::shared_ptr<SDL_Surface>(const Board::Grid& board, int score)> drawResult;
        engine::SpriteLibrary* sprites = nullptr; // turns a result picture into the preview
        const platform::Clock* clock = nullptr; // names the result pictures by their moment
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    engine::Vec2 m_InitBtnPos{0, 0};
    bool m_isMove = false;
    float m_timer = 0;
    bool m_isResult = false; // opened from a game result: analytics only then
    std::string m_message;

    void ShowShareUI(bool isResult, const std::string& scoreText);
    // The share text with every "{N}" replaced by `scoreText`, then every "{URL}" by `url`.
    static std::string FillMessage(std::string text, const std::string& scoreText, const std::string& url);
    // "FACEBOOK", "TWITTER", "MIVO", "CLOSE".
    void OnTouchButton(const std::string& name);
    // Writes the preview to the data folder's picture file, unless a file is already there.
    void SaveImage();
    // At a game over: the final board becomes the preview and a new file, handed to every
    // target from then on. A picture that cannot be drawn or written leaves the last one.
    // The file is encoded and written beside the frame loop (tens of milliseconds, which
    // would stall the game over screen's slide); asking for it waits for that to end.
    void SaveResultPicture(const Board::Grid& board, int score);
    // The result picture's path within the data folder; empty before the first game over.
    const std::string& ResultPicture() const;
    // Android's media scanner only; nothing on the desktop. Never called.
    void RefreshGallery(const std::string&) { }

    // The message, where the row is, and whether it opened from a result; null while hidden.
    nlohmann::json DumpState() const;

    void Started() override;
    void Shown() override;
    void Update() override;
    void Destroyed() override;

private:
    void PlaceRow(float factor);
    // Waits for a result picture still being written and takes its name.
    void FinishWrite() const;

    Parts m_parts;

    bool m_isShowAsked = false; // a show before Started must not be undone by it
    // Reading the outcome of the write in flight changes nothing a caller can see.
    mutable std::future<std::string> m_writing;
    mutable std::string m_resultPicture;
};
