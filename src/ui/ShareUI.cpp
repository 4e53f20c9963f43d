/*
 * Runs the share screen and prepares the pictures it posts. Opening it sets the message, puts the
 * row of buttons below its place and lets Update slide it up. At a game over the picture is drawn
 * and the preview changed on the calling thread, while encoding and writing run on a worker whose
 * result sits in one future. FinishWrite alone empties that future; a new write, a query for the
 * picture's name and the screen's destruction all pass through it, so writes do not overlap and
 * each of these can block for a moment.
 */
#include "ui/ShareUI.h"

#include "core/Config.h"
#include "core/FirebaseManager.h"
#include "core/GameManager.h"
#include "core/Motion.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "platform/Clock.h"
#include "platform/Picture.h"
#include "platform/WholeFile.h"
#include "ui/ShareGallery.h"
#include "ui/ShareManager.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not expanded again and cannot loop forever. `what` must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// One entry per target button: imageName is what gets posted until a result picture exists, event
// is what analytics receives.
struct Target {
    const char* button;
    ShareManager::SocialType type;
    const char* imageName; // MIVO gets the bare folder
    const char* event;
};
constexpr Target TARGETS[] = {
    {"FACEBOOK", ShareManager::SocialType::FACEBOOK, Config::SCREEN_SHOT_NAME, "result_share_facebook"},
    {"TWITTER", ShareManager::SocialType::TWITTER, Config::SCREEN_SHOT_NAME, "result_share_twitter"},
    {"MIVO", ShareManager::SocialType::MIVO, "", "result_share_mivo"},
};

} // namespace

void ShareUI::Bind(const Parts& parts)
{
    m_parts = parts;
}

void ShareUI::Started()
{
    SaveImage();
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void ShareUI::SaveImage()
{
    if (!m_parts.screenShotPicture || m_parts.dataDir.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder(m_parts.dataDir + "/");
    fs::create_directories(folder, error);
    const fs::path file = folder / Config::SCREEN_SHOT_NAME;
    // A missing file is reported as an error too; anything else there (even a dangling link)
    // counts as present, and a status that cannot be read stops the write.
    const fs::file_status status = fs::symlink_status(file, error);
    if (status.type() != fs::file_type::not_found)
        return;
    // When encoding fails nothing is written, so the next start finds no file and tries again.
    const std::string png = platform::EncodePng(m_parts.screenShotPicture.get());
    if (png.empty())
        return;
    // Written aside and renamed, so a full disk never leaves a broken picture that would
    // then be kept for good.
    platform::ReplaceWholeFile(file.string(), file.string() + ".part", png, nullptr);
}

void ShareUI::SaveResultPicture(const Board::Grid& board, int score)
{
    if (!m_parts.drawResult)
        return;
    const std::shared_ptr<SDL_Surface> picture = m_parts.drawResult(board, score);
    if (!picture)
        return;
    if (m_parts.sprites && m_parts.screenShotImage) {
        // The preview changes only if the new sprite got a texture; otherwise it keeps its last
        // picture.
        engine::Image& preview = *m_parts.screenShotImage;
        const engine::Vec2 size = preview.Object().IsRect() ? preview.Object().rect.size : engine::Vec2{};
        if (engine::Sprite sprite = m_parts.sprites->FromSurface(picture.get(), size, "share_result"); sprite.texture)
            preview.sprite = sprite;
    }
    // Taken before the wait, so time spent on an earlier write does not shift the name.
    const platform::CivilTime moment = m_parts.clock ? m_parts.clock->LocalTime() : platform::CivilTime{};
    // Must precede the assignment below: replacing a future from std::async waits for its task
    // anyway, but the name it returned would be lost.
    FinishWrite(); // the last game over's, one at a time
    // The picture is not touched again on this side once handed over.
    m_writing = std::async(std::launch::async, [picture, dataDir = m_parts.dataDir, moment] {
        return ShareGallery::Add(dataDir, platform::EncodePng(picture.get()), moment);
    });
}

// get() blocks until the worker is done and leaves the future invalid, so a second call returns at
// once. A failed write returns an empty name, and the previous picture's name stays in use.
void ShareUI::FinishWrite() const
{
    if (!m_writing.valid())
        return;
    if (std::string name = m_writing.get(); !name.empty())
        m_resultPicture = std::move(name);
}

const std::string& ShareUI::ResultPicture() const
{
    FinishWrite();
    return m_resultPicture;
}

void ShareUI::Destroyed()
{
    FinishWrite(); // the file is whole before the game goes
}

// Only a result builds a new message; otherwise scoreText is ignored and m_message is shown and
// posted as it stands.
void ShareUI::ShowShareUI(bool isResult, const std::string& scoreText)
{
    m_isShowAsked = true;
    m_isResult = isResult;
    Object().SetActive(true);
    if (isResult) {
        GameManager* game = GameManager::Instance();
        const std::string text =
            game ? game->GetLanguageText(CustomEnum::LanguageTextType::SHARE_RESULT) : std::string();
        m_message = FillMessage(text, scoreText, m_parts.shareUrl);
    }
    if (m_parts.messageText)
        m_parts.messageText->text = m_message;
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
}

// With a score of "512", "{N} points {URL}" becomes "512 points " followed by the link. The score
// goes in first, so a "{N}" inside the link is left as it is.
std::string ShareUI::FillMessage(std::string text, const std::string& scoreText, const std::string& url)
{
    ReplaceAll(text, "{N}", scoreText);
    ReplaceAll(text, "{URL}", url);
    return text;
}

// The row starts its own height below zero, so a row 200 high begins at y -200.
void ShareUI::Shown()
{
    m_timer = 0;
    m_isMove = true;
    const float h = m_parts.shareBtnsTr ? m_parts.shareBtnsTr->rect.size.y : 0;
    m_InitBtnPos = {0, -h};
    if (m_parts.shareBtnsTr)
        m_parts.shareBtnsTr->rect.anchoredPosition = m_InitBtnPos;
}

// Places the row from the time before this frame's step, so the first update shows the start and
// the move ends only after a placement with u above 1. With a row 200 high, a length of 0.3 s and
// the linear curve, a timer of 0.15 gives u 0.5 and y -200 + 190 * 0.5 = -105.
void ShareUI::Update()
{
    if (!m_isMove)
        return;
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const float u = m_timer / Motion::Length(MOVE_TIME, game && game->IsReducedMotion());
    // The clamp holds back a curve that overshoots, so the row stays between its start and its
    // end.
    PlaceRow(std::clamp(m_parts.curve(u), 0.0f, 1.0f));
    m_timer += GetEngine().GetTime().DeltaTime();
    if (u > 1)
        m_isMove = false;
}

void ShareUI::PlaceRow(float factor)
{
    if (!m_parts.shareBtnsTr)
        return;
    const engine::Vec2 to{0, -10};
    m_parts.shareBtnsTr->rect.anchoredPosition = m_InitBtnPos + (to - m_InitBtnPos) * factor;
}

void ShareUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "CLOSE") {
        if (m_parts.popupCurve)
            m_parts.popupCurve->Object().SetActive(false);
        Object().SetActive(false);
        return;
    }
    for (const Target& target : TARGETS) {
        if (name != target.button)
            continue;
        // ResultPicture waits for a write still running, so a press right after a game over can
        // already post that game's board.
        ShareManager* share = ShareManager::Instance();
        // Every target gets the game's own board once there is one.
        const std::string image = ResultPicture().empty() ? target.imageName : ResultPicture();
        if (!share || !share->SharePost(target.type, m_message, m_parts.shareUrl, image))
            return;
        // Reached only when SharePost returned true, so a post that failed at once is not counted.
        if (m_isResult)
            if (FirebaseManager* analytics = FirebaseManager::Instance())
                analytics->SendAnalytics("result_p_share", target.event, "button_click");
        return;
    }
}

nlohmann::json ShareUI::DumpState() const
{
    if (!Object().ActiveInHierarchy())
        return nullptr;
    // The picture name read below can wait for a running write, so a dump holds the finished name.
    const engine::Vec2 row = m_parts.shareBtnsTr ? m_parts.shareBtnsTr->rect.anchoredPosition : engine::Vec2{0, 0};
    return {{"message", m_message}, {"fromResult", m_isResult}, {"buttonRow", {row.x, row.y}}, {"moving", m_isMove},
        {"picture", ResultPicture()}};
}
