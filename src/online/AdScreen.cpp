/*
 * Draws one advertisement at a time over the game and reports back what the player does with it.
 * The first Present builds the elements; each one then takes the next content from AdArt, resets
 * what the last showing left behind and activates the object. Update moves the card and counts a
 * rewarded video down, running `earned` when it reaches zero. A button press either opens the
 * game's page and leaves the ad up, or ends the showing and runs `closed`. The callbacks live in
 * m_showing, which EndShowing empties, so they are copied out before they run.
 */
#include "online/AdScreen.h"

#include "core/GameManager.h"
#include "core/Motion.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "online/AdArt.h"
#include "platform/Browser.h"
#include "platform/HouseAds.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "widgets/Caption.h"
#include "widgets/UiParts.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr engine::Color INK = UiParts::INK;
constexpr engine::Color CREAM = engine::Color::FromHex(0xFFF7E6);
constexpr engine::Color GOLD = engine::Color::FromHex(0xFFC933);
// Present goes back to this size before fitting each new headline.
constexpr float HEADLINE_SIZE = 40;

using CustomEnum::LanguageTextType;

engine::Text& AddText(engine::GameObject& o, float size, engine::Color color)
{
    auto& t = o.Add<engine::Text>();
    t.fontSize = size;
    t.color = color;
    return t;
}

// A little overshoot: 0 at the start, 1 at the end.
float EaseOutBack(float t)
{
    // At t = 0.5, u is -0.5 and the result is 1 + 0.25 * (1.7 - 1.35) = 1.0875, which is past the
    // end value; at t = 1 it settles at exactly 1.
    const float u = t - 1;
    return 1 + u * u * (2.7f * u + 1.7f);
}

} // namespace

// Defined here, where AdArt is a complete type, because the std::unique_ptr in m_art needs that to
// delete it.
AdScreen::AdScreen() = default;
AdScreen::~AdScreen() = default;

// Runs once, with m_card marking that it has. The first call comes from Present, so services bound
// before then are the ones used. Later siblings lie on top, so the backdrop comes first and the
// close button last.
void AdScreen::Build()
{
    if (m_card)
        return;
    // An empty set of services lets the code below read its members without testing the pointer
    // each time.
    const platform::Services none;
    const platform::Services& services = m_parts.services ? *m_parts.services : none;
    engine::Scene& scene = *Object().GetScene();
    engine::GameObject& root = Object();

    engine::GameObject& backdrop = scene.CreateUI("AdBackdrop", &root);
    UiParts::Stretch(backdrop);
    backdrop.rect.size = {0, 0};
    auto& dim = backdrop.Add<engine::Image>();
    dim.sprite = UiParts::Sprite(services, "ads/backdrop.svg", {640, 1136});
    // White leaves the sprite's own colours alone; without a sprite the plain colour still covers
    // the game.
    dim.color = dim.sprite ? engine::Color::White() : engine::Color::FromHex(0x6E4B9E);
    // An advertisement covers everything: no press reaches the scene under it.
    dim.takesHits = true;

    engine::GameObject& card = UiParts::Element(scene, "AdCard", root, {0, 40}, {560, 740});
    m_card = &card.Add<engine::Image>();
    // The whole card takes the tap, and so does the PLAY button under it, which is the card's.
    m_openButton = &card.Add<engine::Button>();
    m_openButton->name = OPEN_BUTTON;
    m_openButton->pressedScale = 0.98f;
    // The card and the close button share one handler, which tells them apart by name.
    m_openButton->onClick = [this](const std::string& name) { OnTouchButton(name); };
    m_playButton = &UiParts::Element(scene, "AdPlay", card, {0, PLAY_Y}, {300, 88});
    UiParts::Picture(*m_playButton, services, "ui/btn_mid_green.svg", engine::Color::FromHex(0x7BD957), 44).takesHits =
        true;
    Caption::Add(scene, services, *m_playButton, LanguageTextType::AD_PLAY_NOW, 34, engine::Color::White(), {0, 4}, 3);
    engine::GameObject& picture =
        UiParts::Element(scene, "AdPicture", card, {0, PICTURE_Y}, {AdArt::PICTURE_W, AdArt::PICTURE_H});
    m_picture = &picture.Add<engine::Image>();
    m_picture->preserveAspect = true;
    m_headline = &AddText(UiParts::Element(scene, "AdHeadline", card, {0, -232}, {540, 56}), HEADLINE_SIZE, INK);
    // Two lines of room, so a longer line (a cached game's, say) wraps instead of leaving the card.
    m_subline = &AddText(UiParts::Element(scene, "AdSubline", card, {0, -304}, {500, 72}), 25, engine::Color::FromHex(0x6B4A80));
    m_subline->style = engine::Text::Style::Regular;
    m_subline->wrap = true;

    engine::GameObject& tag = UiParts::Element(scene, "AdTag", root, {-250, 500}, {96, 48});
    auto& tagImage = tag.Add<engine::Image>();
    tagImage.color = GOLD;
    tagImage.cornerRadius = 24;
    // Leaves 96 - 24 = 72 pixels for the word, clear of the rounded ends.
    Caption::Fit(Caption::Add(scene, services, tag, LanguageTextType::AD_TAG, 28, INK), services.fonts,
        tag.rect.size.x - tagImage.cornerRadius);

    m_countdownPill = &UiParts::Element(scene, "AdCountdown", root, {0, 500}, {300, 64});
    auto& pill = m_countdownPill->Add<engine::Image>();
    pill.color = {0.29f, 0.18f, 0.37f, 0.78f};
    pill.cornerRadius = 32;
    m_countdown = &UiParts::Label(scene, *m_countdownPill, "", 30, CREAM);
    // One size for every second of the count, clear of the pill's round ends.
    std::vector<std::string> counts;
    for (int second = 1; second <= int(REWARD_SECONDS); ++second)
        counts.push_back(
            Caption::Text(services.translations, LanguageTextType::AD_REWARD_IN, {{"0", (long long)second}}));
    Caption::FitEach(*m_countdown, services.fonts, m_countdownPill->rect.size.x - pill.cornerRadius, counts);

    m_progressBar = &UiParts::Element(scene, "AdProgress", root, {0, -400}, {480, 28});
    UiParts::Picture(*m_progressBar, services, "ads/bar_track.svg", {1, 1, 1, 0.55f}, 14);
    engine::GameObject& fill = scene.CreateUI("Fill", m_progressBar);
    UiParts::Stretch(fill);
    m_progress = &UiParts::Picture(fill, services, "ads/bar_fill.svg", GOLD, 14);
    // ShowCountdown drives this through fillAmount, from 0 at the start to 1 at the end.
    m_progress->fill = engine::Image::Fill::Horizontal;

    // Takes nearly the same place as the progress bar, so Update hides the bar when it shows this
    // note.
    m_rewardNote = &UiParts::Element(scene, "AdRewardNote", root, {0, -410}, {520, 60});
    engine::Text& note = AddText(*m_rewardNote, 38, CREAM);
    note.text = Caption::Text(services.translations, LanguageTextType::AD_REWARD_EARNED);
    note.outline = INK;
    note.outlineWidth = 3;
    Caption::Fit(note, services.fonts, m_rewardNote->rect.size.x);

    m_closeButton = &UiParts::Element(scene, CLOSE_BUTTON, root, {252, 492}, {92, 92});
    UiParts::Picture(*m_closeButton, services, "ui/btn_close.svg", CREAM, 46);
    auto& button = m_closeButton->Add<engine::Button>();
    button.onClick = [this](const std::string& name) { OnTouchButton(name); };
}

void AdScreen::Present(Showing showing)
{
    Build();
    // Kept from one showing to the next, since AdArt holds the rotation; a new one each time would
    // start from the first picture again. The function given to it keeps the services pointer, so
    // they must outlive it.
    if (!m_art) {
        const platform::Services* services = m_parts.services;
        m_art = std::make_unique<AdArt>(
            services ? services->sprites : nullptr,
            [services] {
                // A null list and an empty one differ: null falls back to the cached files, while
                // an empty list is returned as it is and leads AdArt to a built-in ad.
                if (services && services->ads)
                    if (const std::vector<AdArt::Promotion>* promotions = services->ads->Promotions())
                        return *promotions;
                return AdArt::CachedPictures(services && services->settings ? services->settings->DataDir() : "");
            },
            services ? services->translations : nullptr);
    }
    const AdArt::Content content = m_art->Next();
    m_card->sprite = content.card;
    m_card->color = content.card ? engine::Color::White() : CREAM;
    m_card->cornerRadius = 36;
    m_picture->sprite = content.picture;
    // The element takes the size already worked out for this picture, so it is centred on its spot
    // whatever its shape.
    m_picture->Object().rect.size = content.picture.size;
    m_headline->text = content.headline;
    // Without this reset, a long headline that had to shrink would leave the later, shorter ones
    // small as well.
    m_headline->fontSize = HEADLINE_SIZE;
    Caption::Fit(*m_headline, m_parts.services ? m_parts.services->fonts : nullptr, m_headline->Object().rect.size.x);
    m_subline->text = content.subline;
    m_source = content.source;
    m_gameName = content.name;
    m_landingPageURL = content.landingPageURL;
    // Without a page to open, the card takes no press and the PLAY button is hidden, so nothing
    // offers a tap that leads nowhere.
    m_openButton->interactable = !m_landingPageURL.empty();
    m_playButton->SetActive(!m_landingPageURL.empty());

    m_showing = std::move(showing);
    m_isShowing = true;
    // Read from m_showing, because `showing` has just been moved from.
    const bool video = m_showing.kind == Kind::REWARDED_VIDEO;
    m_secondsLeft = video ? REWARD_SECONDS : 0;
    m_countdownPill->SetActive(video);
    m_progressBar->SetActive(video);
    // A video's progress bar takes the place under the card.
    m_playButton->rect.anchoredPosition.y = video ? PLAY_Y_UNDER_PROGRESS : PLAY_Y;
    m_rewardNote->SetActive(false);
    // The back key closes an interstitial, and a video only once it has paid: it never
    // throws a reward away.
    m_closeButton->Get<engine::Button>()->isCancel = !video;
    m_cardPop = 0;
    m_shownSeconds = 0;
    // Applied at once, so the first frame does not show the full-size card of the last
    // advertisement.
    Pop();
    ShowCountdown();

    // Over whatever else survives scene loads and draws on that canvas.
    for (engine::GameObject* o = &Object(); o; o = o->Parent())
        if (o->Parent() == &o->GetScene()->Canvas()) {
            // The loop climbs to the ancestor directly under the canvas, because moving a deeper
            // object would only reorder it among its own siblings.
            o->SetAsLastSibling();
            break;
        }
    Object().SetActive(true);
    if (GameManager* game = GetEngine().FindFirst<GameManager>())
        game->PlaySound(CustomEnum::Sound::AD_JINGLE);
}

void AdScreen::ShowCountdown()
{
    if (!m_countdown)
        return;
    // Rounded up, so 0.3 seconds left still reads 1 and the count does not reach 0 while there is
    // time to wait.
    m_countdown->text = Caption::Text(m_parts.services ? m_parts.services->translations : nullptr,
        LanguageTextType::AD_REWARD_IN, {{"0", (long long)std::ceil(m_secondsLeft)}});
    m_progress->fillAmount = 1 - m_secondsLeft / REWARD_SECONDS;
}

void AdScreen::Pop()
{
    // Capped at 1, since the last step may carry m_cardPop past POP_SECONDS. The card grows from
    // 0.85 to 1 and briefly passes it: an eased 1.0875 gives about 1.013.
    const float card = EaseOutBack(std::min(m_cardPop / POP_SECONDS, 1.0f));
    m_card->Object().localScale = {0.85f + 0.15f * card, 0.85f + 0.15f * card, 1};
    // Never from nothing: the button takes a press from its first frame.
    const float close = 0.4f + 0.6f * card;
    m_closeButton->localScale = {close, close, 1};
}

void AdScreen::Update()
{
    if (!m_isShowing)
        return;
    // Unscaled time keeps the countdown independent of the game's own time scale, so an ad over a
    // stopped game still runs to its end.
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const bool reduced = game && game->IsReducedMotion();
    // The picture floats gently, so the advertisement never looks frozen; with reduced motion
    // it keeps still.
    m_shownSeconds += dt;
    m_picture->Object().rect.anchoredPosition.y =
        PICTURE_Y + (reduced ? 0 : BOB_PIXELS * std::sin(m_shownSeconds * BOB_SPEED));
    if (m_cardPop < POP_SECONDS) {
        // Reduced motion speeds the clock up so that the whole pop takes Motion::BRIEF seconds
        // instead of POP_SECONDS.
        m_cardPop += reduced ? dt * POP_SECONDS / Motion::BRIEF : dt;
        Pop();
    }
    // A pause holds back only the countdown; the card goes on moving. The test for zero also keeps
    // `earned` from running again in later frames.
    if (m_showing.kind != Kind::REWARDED_VIDEO || m_secondsLeft <= 0 || m_isPaused)
        return;
    m_secondsLeft = std::max(0.0f, m_secondsLeft - dt);
    ShowCountdown();
    if (m_secondsLeft > 0)
        return;
    m_countdownPill->SetActive(false);
    m_progressBar->SetActive(false);
    m_rewardNote->SetActive(true);
    // The reward is due from here on, so the back key may now close the video.
    m_closeButton->Get<engine::Button>()->isCancel = true;
    // Copied first, because the callback may end this showing, and EndShowing would then destroy
    // the function while it runs.
    if (auto earned = m_showing.earned)
        earned();
}

// A press outside a showing does nothing. The close button works during the countdown too: the
// video then ends without running `earned`.
void AdScreen::OnTouchButton(const std::string& name)
{
    if (name == OPEN_BUTTON && m_isShowing && !m_landingPageURL.empty()) {
        if (GameManager* game = GetEngine().FindFirst<GameManager>())
            game->PlaySound(CustomEnum::Sound::BTN_COMMON);
        // The same browser as the other games' list, so a page that cannot open is told alike.
        if (m_parts.services && m_parts.services->browser)
            m_parts.services->browser->Open(m_landingPageURL);
        // The showing goes on after this, so the player comes back to the same advertisement and
        // still has to close it.
        if (auto clicked = m_showing.clicked)
            clicked();
        return;
    }
    if (name != CLOSE_BUTTON || !m_isShowing)
        return;
    if (GameManager* game = GetEngine().FindFirst<GameManager>())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    // Copied before EndShowing clears it, and run after, so a handler that presents another
    // advertisement does not have it hidden again.
    auto closed = m_showing.closed;
    EndShowing();
    if (closed)
        closed();
}

// Takes the advertisement down without running `closed` or `earned`.
void AdScreen::Withdraw()
{
    EndShowing();
}

// Empties m_showing and with it the callbacks and whatever they captured. Hiding the object also
// uncovers the game, as the backdrop goes with it.
void AdScreen::EndShowing()
{
    m_isShowing = false;
    m_landingPageURL.clear();
    m_gameName.clear();
    m_showing = {};
    m_secondsLeft = 0;
    Object().SetActive(false);
}

// The SDK would otherwise keep a pointer to this screen as its presenter after it is gone.
void AdScreen::Destroyed()
{
    if (m_parts.services && m_parts.services->ads)
        m_parts.services->ads->SetPresenter(nullptr);
}
