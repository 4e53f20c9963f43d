#pragma once

#include "engine/Component.h"
#include "platform/Browser.h"

#include <string>

class AlertManager;
class GameManager;

// Tells the player of a web page the browser could not open, wherever it was asked for:
// a dialog with the address, and that it is on the clipboard when it was put there. Polls
// the browser every frame, so an opener that ends is heard on the main loop. An address
// refused as unsafe is only logged: it came from a document, not from the player.
class BrowserNotice : public engine::Component {
public:
    // Addresses longer than this are shown cut; the clipboard holds them whole.
    static constexpr size_t SHOWN_CHARS = 56;
    // What one line of the dialog holds of an address.
    static constexpr size_t LINE_CHARS = 28;

    struct Parts {
        platform::Browser* browser = nullptr;
        GameManager* game = nullptr;   // the dialog's words
        AlertManager* alerts = nullptr; // where it is shown
    };
    // Connects to the browser's outcomes; without a browser nothing is heard.
    void Bind(const Parts& parts);

    void Update() override;

    // The dialog's text: `notOpened` with "{URL}" replaced by the shown address (the address
    // alone when `notOpened` is empty), then `copied` on a line of its own when it was.
    static std::string Message(const std::string& notOpened, const std::string& copied,
                               const platform::Browser::Outcome& outcome);
    // `address` in lines of at most `lineChars`, broken after a '/', '?' or '&' where its
    // parts allow, so a line seldom ends in the middle of a name.
    static std::string AddressLines(const std::string& address, size_t lineChars);

private:
    void Tell(const platform::Browser::Outcome& outcome);

    Parts m_parts;
};
