#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <string>

namespace JsonData {
struct OurgameJsonArray;
}
namespace platform {
class Settings;
}

class GameManager;
class NetManager;

// The start-up's quiet look at the cross-promotion catalogue: when the controller asks,
// fetches the document and tells the controller how many entries it sent, which marks the
// other-games button as new when the count changed.
class OurGamesCheck : public engine::Component {
public:
    struct Parts {
        GameManager* game = nullptr;
        NetManager* net = nullptr;
        const platform::Settings* settings = nullptr;
    };
    // Connects to the controller's request; without a controller nothing is fetched.
    void Bind(const Parts& parts);

    // The catalogue each time one arrives that can be read (the advertisements show its games).
    engine::Signal<const JsonData::OurgameJsonArray&> m_onCatalogue;

private:
    void Fetch();
    void OnCatalogue(const std::string& body);

    Parts m_parts;
    engine::Lifetime m_lifetime;
};
