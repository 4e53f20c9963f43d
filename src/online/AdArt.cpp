/*
 * Chooses the picture and words for one advertisement at a time. Next walks the promotion list
 * from where the last showing stopped, decodes the first picture that works and falls back to a
 * built-in ad when a whole lap finds none. Decode checks a file, reads it, works out its drawn
 * size and has FitForCard shrink the pixels before a sprite is made. The two rotation counters and
 * the set of broken files live in the object, so it has to be kept between showings for the turns
 * to advance.
 */
#include "online/AdArt.h"

#include "core/DebugLog.h"
#include "core/TextKey.h"
#include "engine/SpriteLibrary.h"
#include "online/PictureCache.h"
#include "platform/Browser.h"
#include "platform/Picture.h"
#include "widgets/Caption.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The copy takes the source's pixel format because SDL's stretch needs both surfaces alike. Null
// means that the allocation or the stretch failed, and the caller then keeps what it had.
std::shared_ptr<SDL_Surface> Resized(SDL_Surface& from, int w, int h)
{
    std::shared_ptr<SDL_Surface> to(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from.format->format), SDL_FreeSurface);
    if (!to || SDL_SoftStretchLinear(&from, nullptr, to.get(), nullptr) != 0)
        return nullptr;
    return to;
}

using CustomEnum::LanguageTextType;

struct HouseAd {
    const char* name;
    const char* card;
    const char* picture;
    engine::Vec2 pictureSize;
    LanguageTextType headline;
    LanguageTextType subline;
};

// BuiltIn indexes this table, and its order is the order of showing. A new row needs
// BUILT_IN_COUNT raised with it.
const HouseAd kHouseAds[AdArt::BUILT_IN_COUNT] = {
    {"lands", "ads/card_meadow.svg", "ads/hero_lands.svg", {480, 400}, LanguageTextType::AD_LANDS_HEADLINE,
        LanguageTextType::AD_LANDS_SUBLINE},
    {"costumes", "ads/card_sunrise.svg", "ads/hero_costumes.svg", {480, 400}, LanguageTextType::AD_COSTUMES_HEADLINE,
        LanguageTextType::AD_COSTUMES_SUBLINE},
    {"balloon", "ads/card_sky.svg", "ads/hero_balloon.svg", {480, 400}, LanguageTextType::AD_BALLOON_HEADLINE,
        LanguageTextType::AD_BALLOON_SUBLINE},
};

} // namespace

AdArt::AdArt(engine::SpriteLibrary* sprites, std::function<std::vector<Promotion>()> promotions,
    const platform::Translations* translations)
    : m_sprites(sprites)
    , m_translations(translations)
    , m_promotions(std::move(promotions))
{
}

std::vector<AdArt::Promotion> AdArt::CachedPictures(const std::string& dataDir)
{
    std::vector<Promotion> files;
    for (const PictureCache::File& file : PictureCache::Files(dataDir)) {
        std::string ext = fs::path(file.name).extension().string();
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold in a non-ASCII name. "A.JPG" passes the test below as
        // ".jpg".
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg")
            files.push_back({.picture = file.path});
    }
    return files;
}

AdArt::Content AdArt::Next()
{
    // Only the picture that is shown gets decoded: a cache of big banners would otherwise
    // stall the frame the advertisement opens in.
    const std::vector<Promotion> promotions = m_promotions ? m_promotions() : std::vector<Promotion>();
    std::optional<engine::Sprite> sprite;
    const Promotion* shown = nullptr;
    // At most one lap: with every picture missing or broken the loop ends after promotions.size()
    // tries.
    for (size_t tried = 0; tried < promotions.size() && !sprite; ++tried) {
        shown = &promotions[m_nextPicture % promotions.size()];
        // The remainder is taken at each use, so the position stays valid when the list changes
        // length between showings. With three entries a stored 3 reads index 0 and leaves 1.
        m_nextPicture = m_nextPicture % promotions.size() + 1;
        // A game whose picture is not cached yet waits quietly for its turn.
        std::error_code ec;
        if (fs::exists(shown->picture, ec))
            sprite = Decode(shown->picture);
    }
    if (!sprite)
        return BuiltIn(m_nextBuiltIn++ % BUILT_IN_COUNT);

    Content c;
    c.card = m_sprites ? m_sprites->Load("ads/card_frame.svg") : engine::Sprite{};
    c.picture = *sprite;
    c.source = shown->picture;
    // `shown` points into the local `promotions`, so its strings are copied out before that list
    // goes.
    c.name = shown->name;
    // An address that is not allowed is left empty, and AdScreen then shows no PLAY button and
    // takes no tap on the card.
    if (platform::Browser::IsAllowed(shown->landingPageURL))
        c.landingPageURL = shown->landingPageURL;
    // Entries made by CachedPictures have only a picture, so they get the general wording.
    if (c.name.empty()) {
        c.headline = Caption::Text(m_translations, LanguageTextType::AD_CACHED_HEADLINE);
        c.subline = Caption::Text(m_translations, LanguageTextType::AD_CACHED_SUBLINE);
    } else {
        c.headline = c.name;
        c.subline = shown->description.empty() ? Caption::Text(m_translations, LanguageTextType::AD_NAMED_SUBLINE)
                                               : shown->description;
    }
    return c;
}

// `index` must lie in 0 to BUILT_IN_COUNT - 1; Next ensures it with a remainder. Without a sprite
// library the words are still filled in.
AdArt::Content AdArt::BuiltIn(int index)
{
    const HouseAd& ad = kHouseAds[index];
    Content c;
    if (m_sprites) {
        c.card = m_sprites->Load(ad.card);
        c.picture = m_sprites->Load(ad.picture, ad.pictureSize);
    }
    c.headline = Caption::Text(m_translations, ad.headline);
    c.subline = Caption::Text(m_translations, ad.subline);
    c.source = std::string("built-in:") + ad.name;
    return c;
}

std::optional<engine::Sprite> AdArt::Decode(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto stamp = fs::last_write_time(path, ec);
    // Size and time are part of the key, so a file replaced under the same path gets a fresh try
    // after an earlier failure.
    const std::string key =
        path + "|" + std::to_string(size) + "|" + std::to_string(stamp.time_since_epoch().count());
    if (m_broken.count(key))
        return std::nullopt;

    std::optional<engine::Sprite> sprite;
    std::string problem;
    if (ec || size == 0 || static_cast<long long>(size) > MAX_FILE_BYTES) {
        problem = "empty, unreadable or larger than 8 MiB";
    } else if (std::ifstream in(path, std::ios::binary); !in) {
        problem = "cannot be read";
    } else {
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::shared_ptr<SDL_Surface> surface = platform::DecodePicture(bytes, &problem);
        if (surface && surface->w > 0 && surface->h > 0) {
            // A 1000 x 500 banner gets min(0.5, 1.04, 2) = 0.5 and is drawn at 500 x 250; a 64 x
            // 64 icon stops at the factor 2 and is drawn at 128 x 128.
            const float fit = std::min({PICTURE_W / float(surface->w), PICTURE_H / float(surface->h), MAX_UPSCALE});
            // Taken before FitForCard shrinks the surface, so the drawn size and the upscale limit
            // follow the file's own dimensions.
            const engine::Vec2 size{surface->w * fit, surface->h * fit};
            surface = FitForCard(surface);
            sprite = m_sprites ? m_sprites->FromSurface(surface.get(), size, path) : engine::Sprite{{}, size};
        } else if (problem.empty()) {
            problem = "not a picture";
        }
    }
    if (!problem.empty()) {
        DebugLog::LogWarning("an advertisement leaves out the cached picture " + path + ": " + problem, "AdArt");
        // Reported once, not at every showing; a good picture is decoded again each time
        // instead of held, so a cache of big pictures never pins their memory.
        m_broken.insert(key);
    }
    return sprite;
}

// Needs a surface with sides above zero, as Decode has checked. A 4000 x 4160 picture is halved
// once to 2000 x 2080, then stretched by 0.5 to 1000 x 1040.
std::shared_ptr<SDL_Surface> AdArt::FitForCard(std::shared_ptr<SDL_Surface> surface)
{
    const float keep = std::min(MAX_TEXTURE_W / float(surface->w), MAX_TEXTURE_H / float(surface->h));
    if (keep >= 1 || surface->format->BytesPerPixel != 4)
        return surface;
    // Halving first keeps a big shrink from skipping pixels, which bilinear alone would.
    while (surface->w / 2 >= MAX_TEXTURE_W * 2 || surface->h / 2 >= MAX_TEXTURE_H * 2) {
        std::shared_ptr<SDL_Surface> half = Resized(*surface, surface->w / 2, surface->h / 2);
        // A failed step returns the last good surface: larger than wanted, but still the whole
        // picture.
        if (!half)
            return surface;
        surface = std::move(half);
    }
    const float last = std::min(MAX_TEXTURE_W / float(surface->w), MAX_TEXTURE_H / float(surface->h));
    // The floor of 1 keeps a thin strip alive: 1 x 3000 scales by about 0.35, which would cut its
    // width to 0.
    std::shared_ptr<SDL_Surface> fitted =
        Resized(*surface, std::max(1, int(surface->w * last)), std::max(1, int(surface->h * last)));
    return fitted ? fitted : surface;
}
