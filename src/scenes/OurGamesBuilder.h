#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class GameBannerPopup;
class OurGamesUI;

namespace scenes {

// Builds the cross-promotion screen, hidden, over everything built before it: the panel with
// its title, the text above the list, the scrolling list of games, the privacy button, the
// bottom banner under the panel and the close button.
OurGamesUI& BuildOurGames(engine::Scene& scene, platform::Services& services);

// Builds the title banner popup, hidden: a dim shown with the panel, and the panel, a frame
// around the banner picture (the "LANDING" button) with the close button on its corner.
GameBannerPopup& BuildGameBanner(engine::Scene& scene, platform::Services& services);

} // namespace scenes
