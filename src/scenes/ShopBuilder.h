#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine
namespace platform {
struct Services;
}

class CountUI;
class LandManager;
class LandPobbi;
class ShopUI;
class Wallet;

namespace scenes {

// Builds the shop popup, hidden, over everything built before it: the costume tab with
// four rows and the land tab with its twelve scrolling rows. `playUI` is hidden while the
// shop is open; `landPobbi` wears the costume chosen.
struct ShopLinks {
    LandPobbi& landPobbi;
    Wallet& wallet;
    LandManager& lands;
    CountUI& counts;
};
ShopUI& BuildShop(engine::Scene& scene, platform::Services& services, engine::GameObject& playUI, const ShopLinks& links);

} // namespace scenes
