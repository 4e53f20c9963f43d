#include "online/AdArt.h"

#include "core/DebugLog.h"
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

std::shared_ptr<SDL_Surface> Resized(SDL_Surface& from, int w, int h)
{
    std::shared_ptr<SDL_Surface> to(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from.format->format), SDL_FreeSurface);
    if (!to || SDL_SoftStretchLinear(&from, nullptr, to.get(), nullptr) != 0)
        return nullptr;
    return to;
}

struct HouseAd {
    const char* name;
    const char* card;
    const char* picture;
    engine::Vec2 pictureSize;
    Caption::Label headline;
    Caption::Label subline;
};

const HouseAd kHouseAds[AdArt::BUILT_IN_COUNT] = {
    {"lands", "ads/card_meadow.svg", "ads/hero_lands.svg", {480, 400},
     {"Build a little world", "나만의 작은 세상 만들기", "小さな世界をつくろう", "打造你的小小世界", "打造你的小小世界"},
     {"Twelve lands make coins while you rest", "쉬는 동안에도 12개의 땅이 코인을 모아요",
         "休んでいる間も12の土地がコインを生みます", "休息時，十二塊土地也會幫你賺金幣", "休息时，十二块土地也会帮你赚金币"}},
    {"costumes", "ads/card_sunrise.svg", "ads/hero_costumes.svg", {480, 400},
     {"Dress up Pobbi", "Pobbi 꾸미기", "Pobbiをきせかえ", "幫 Pobbi 換裝", "给 Pobbi 换装"},
     {"Costumes bring the skills REMOVE, UNDO and DOUBLE", "코스튬으로 REMOVE, UNDO, DOUBLE 스킬을 얻어요",
         "コスチュームでREMOVE・UNDO・DOUBLEのスキルが使えます", "服裝帶來 REMOVE、UNDO 與 DOUBLE 技能",
         "服装带来 REMOVE、UNDO 和 DOUBLE 技能"}},
    {"balloon", "ads/card_sky.svg", "ads/hero_balloon.svg", {480, 400},
     {"Catch the coin balloon", "코인 풍선을 잡아라", "コイン風船をキャッチ", "抓住金幣氣球", "抓住金币气球"},
     {"Every 2048 tile sends up 1000 coins", "2048 타일을 만들 때마다 코인 1000개가 날아와요",
         "2048のタイルを作るたびにコイン1000枚が飛んできます", "每合成一個 2048 方塊就送上 1000 金幣",
         "每合成一个 2048 方块就送上 1000 金币"}},
};

constexpr Caption::Label CACHED_HEADLINE{
    "More games from us", "저희의 다른 게임들", "ほかのゲームもどうぞ", "我們的更多遊戲", "我们的更多游戏"};
constexpr Caption::Label CACHED_SUBLINE{
    "See them all in the menu", "메뉴에서 모두 볼 수 있어요", "メニューからすべて見られます", "在選單中查看全部", "在菜单中查看全部"};
// Under a known game's name when the catalogue says nothing more of it.
constexpr Caption::Label NAMED_SUBLINE{
    "Another game from us", "저희의 또 다른 게임", "わたしたちのもうひとつのゲーム", "我們的另一款遊戲", "我们的另一款游戏"};

} // namespace

AdArt::AdArt(engine::SpriteLibrary* sprites, std::function<std::vector<Promotion>()> promotions,
    const platform::SystemLanguage* language)
    : m_sprites(sprites), m_language(language), m_promotions(std::move(promotions))
{
}

std::vector<AdArt::Promotion> AdArt::CachedPictures(const std::string& dataDir)
{
    std::vector<Promotion> files;
    for (const PictureCache::File& file : PictureCache::Files(dataDir)) {
        std::string ext = fs::path(file.name).extension().string();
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
    for (size_t tried = 0; tried < promotions.size() && !sprite; ++tried) {
        shown = &promotions[m_nextPicture % promotions.size()];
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
    c.name = shown->name;
    if (platform::Browser::IsAllowed(shown->landingPageURL))
        c.landingPageURL = shown->landingPageURL;
    if (c.name.empty()) {
        c.headline = Caption::Pick(CACHED_HEADLINE, m_language);
        c.subline = Caption::Pick(CACHED_SUBLINE, m_language);
    } else {
        c.headline = c.name;
        c.subline = shown->description.empty() ? Caption::Pick(NAMED_SUBLINE, m_language) : shown->description;
    }
    return c;
}

AdArt::Content AdArt::BuiltIn(int index)
{
    const HouseAd& ad = kHouseAds[index];
    Content c;
    if (m_sprites) {
        c.card = m_sprites->Load(ad.card);
        c.picture = m_sprites->Load(ad.picture, ad.pictureSize);
    }
    c.headline = Caption::Pick(ad.headline, m_language);
    c.subline = Caption::Pick(ad.subline, m_language);
    c.source = std::string("built-in:") + ad.name;
    return c;
}

std::optional<engine::Sprite> AdArt::Decode(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto stamp = fs::last_write_time(path, ec);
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
            const float fit = std::min({PICTURE_W / float(surface->w), PICTURE_H / float(surface->h), MAX_UPSCALE});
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

std::shared_ptr<SDL_Surface> AdArt::FitForCard(std::shared_ptr<SDL_Surface> surface)
{
    const float keep = std::min(MAX_TEXTURE_W / float(surface->w), MAX_TEXTURE_H / float(surface->h));
    if (keep >= 1 || surface->format->BytesPerPixel != 4)
        return surface;
    // Halving first keeps a big shrink from skipping pixels, which bilinear alone would.
    while (surface->w / 2 >= MAX_TEXTURE_W * 2 || surface->h / 2 >= MAX_TEXTURE_H * 2) {
        std::shared_ptr<SDL_Surface> half = Resized(*surface, surface->w / 2, surface->h / 2);
        if (!half)
            return surface;
        surface = std::move(half);
    }
    const float last = std::min(MAX_TEXTURE_W / float(surface->w), MAX_TEXTURE_H / float(surface->h));
    std::shared_ptr<SDL_Surface> fitted =
        Resized(*surface, std::max(1, int(surface->w * last)), std::max(1, int(surface->h * last)));
    return fitted ? fitted : surface;
}
