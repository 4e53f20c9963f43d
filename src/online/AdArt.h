#pragma once

#include "engine/Sprite.h"
#include "platform/HouseAds.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {
class Translations;
}
namespace engine {
class SpriteLibrary;
}

// What an advertisement shows: one of our own games, with its picture from the
// cross-promotion cache, its name and its page when they are known, when any is cached; else
// one of the built-in house ads, so ads work offline. Each showing takes the next in turn.
class AdArt {
public:
    struct Content {
        engine::Sprite card;    // the card behind the picture
        engine::Sprite picture; // fitted into PICTURE_BOX
        std::string headline;
        std::string subline;
        std::string source;     // the cached file, or "built-in:" and the house ad's name
        std::string name;       // the game advertised; empty for a built-in one or an unknown game
        std::string landingPageURL; // where a tap goes: an http or https address, or empty
    };
    // Where a picture may go on the card, in design pixels.
    static constexpr float PICTURE_W = 500;
    static constexpr float PICTURE_H = 520;
    static constexpr int BUILT_IN_COUNT = 3;
    // Cached pictures above this size are left alone: the cache holds banners, not these.
    static constexpr long long MAX_FILE_BYTES = 8ll << 20;

    // A cached picture is never drawn larger than this many times its size, so a small
    // icon stays crisp rather than filling the card.
    static constexpr float MAX_UPSCALE = 2;

    using Promotion = platform::HouseAds::Promotion;
    // `promotions` lists the games to choose from; it is asked at every showing, so pictures
    // cached meanwhile show up. The words come from `translations`.
    AdArt(engine::SpriteLibrary* sprites, std::function<std::vector<Promotion>()> promotions,
        const platform::Translations* translations = nullptr);

    Content Next();
    // The picture cache's PNG and JPEG files, by folder and then by name, as promotions of
    // games not known. None without a data folder.
    static std::vector<Promotion> CachedPictures(const std::string& dataDir);
    // The largest texture a cached picture is kept at: twice its box, enough for a 2x screen.
    static constexpr float MAX_TEXTURE_W = 2 * PICTURE_W;
    static constexpr float MAX_TEXTURE_H = 2 * PICTURE_H;
    // `surface` shrunk to fit MAX_TEXTURE_W x MAX_TEXTURE_H, keeping its shape; a picture
    // that fits (or is not 32-bit) comes back as it is.
    static std::shared_ptr<SDL_Surface> FitForCard(std::shared_ptr<SDL_Surface> surface);

private:
    Content BuiltIn(int index);
    // The picture of that file; nothing when it cannot be decoded.
    std::optional<engine::Sprite> Decode(const std::string& path);

    engine::SpriteLibrary* m_sprites;
    const platform::Translations* m_translations;
    std::function<std::vector<Promotion>()> m_promotions;
    size_t m_nextPicture = 0; // where the look for a usable picture starts next time
    int m_nextBuiltIn = 0;
    std::set<std::string> m_broken; // files, with their size and time, that did not decode
};
