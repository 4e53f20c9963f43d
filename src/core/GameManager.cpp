/*
 * Drives the application through its states, owns the save data and the texts, and passes audio
 * and scene requests on to the bound players and fader. The first Update enters INIT, where Init
 * builds the stores from the services, and SetGameState then moves on to the logo or straight to
 * play. Later frames retry held writes and report a failing save once. Until Init has run, or when
 * a part is not bound, the forwarding methods do nothing or return an empty value, so callers need
 * no checks of their own.
 */
#include "core/GameManager.h"

#include "core/AlertManager.h"
#include "core/BgmPlayer.h"
#include "core/Config.h"
#include "core/DebugLog.h"
#include "core/EncryptPlayerPrefs.h"
#include "core/FadeInOut.h"
#include "core/FirebaseManager.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/LanguageText.h"
#include "core/SavedGameStore.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/SoundPlayer.h"
#include "core/TextKey.h"
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace {

// Text that does not parse counts as 0, which also covers the empty text GetData returns when
// there is no save data.
int ParseInt(const std::string& text)
{
    return CustomUtil::SafeInt::TryParse(text).value_or(0);
}

const char* StateName(CustomEnum::GameState state)
{
    return CustomEnum::Name(state).data();
}

} // namespace

// Constructor and destructor are defined here, where the classes owned through smart pointers are
// complete types, as destroying them requires.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::Instance()
{
    return engine::Engine::FindOrCreate<GameManager>("GameManager");
}

// Scales the display to a logical height of SCREEN_HEIGHT and lets the width follow the aspect
// ratio. A size of zero or less yields the design size, which also keeps the divisions below from
// dividing by zero.
GameManager::Resolution GameManager::ComputeResolution(int physicalWidth, int physicalHeight)
{
    if (physicalWidth <= 0 || physicalHeight <= 0)
        return {Config::SCREEN_WIDTH, Config::SCREEN_HEIGHT};
    // 64-bit products: a large display times 1136 must not overflow.
    long long width = static_cast<long long>(physicalWidth) * Config::SCREEN_HEIGHT / physicalHeight;
    long long height = Config::SCREEN_HEIGHT;
    // A display too narrow or too wide for that is fitted by width instead. At 1920 by 1080 the
    // width would be 16/9 of SCREEN_HEIGHT, above the limit, so the result is SCREEN_WIDTH wide
    // and 9/16 of that high. Divisions round down.
    if (width < Config::SCREEN_WIDTH || width > Config::SCREEN_HEIGHT) {
        height = static_cast<long long>(physicalHeight) * Config::SCREEN_WIDTH / physicalWidth;
        width = Config::SCREEN_WIDTH;
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

void GameManager::SetResolution(int physicalWidth, int physicalHeight)
{
    const Resolution r = ComputeResolution(physicalWidth, physicalHeight);
    m_screenWidth = r.width;
    m_screenHeight = r.height;
    // One hundredth of the logical width: 800 gives 8.
    m_screenRectX = static_cast<float>(r.width) * 0.01f;
    // The desktop has no full-screen mode switch: the app reads LogicalResolution() and lays
    // the window out for it, at TARGET_FRAME_RATE.
}

void GameManager::SetPhysicalScreen(int width, int height)
{
    // A height of zero or less keeps the last good physical height, while the logical resolution
    // falls back to the design size.
    if (height > 0)
        m_physicalHeight = height;
    SetResolution(width, height);
}

void GameManager::Created()
{
    // The design size stands in until SetPhysicalScreen reports a real one.
    SetResolution(Config::SCREEN_WIDTH, Config::SCREEN_HEIGHT);
    GetEngine().SurviveSceneLoads(Object());
}

void GameManager::Update()
{
    // Init reads m_parts, so the parts must be bound before the first Update.
    if (!m_firstFrameDone) {
        m_firstFrameDone = true;
        SetGameState(CustomEnum::GameState::INIT);
    }
    // Writes held back by a locked save go out here, and a save that fails later in the
    // run (the lock never clears, the disk fills up) is told as one that failed at start.
    if (m_parts.services && m_parts.services->prefs) {
        m_parts.services->prefs->RetryHeldWrites();
        if (m_parts.services->currentGame)
            m_parts.services->currentGame->RetryHeldWrites();
        // Comes after the retries so that it judges the outcome of this frame's attempts.
        TellIfProgressIsNotSaved();
    }
}

// The state is stored and traced before its work is done. INIT calls this method again from inside
// its own case, so the trace shows INIT followed by LOGO or PLAY, and INIT is never the state left
// behind when the outer call returns.
void GameManager::SetGameState(CustomEnum::GameState state)
{
    m_gameState = state;
    GetEngine().GetTrace().Emit("app_state", {{"state", StateName(state)}});
    switch (state) {
    case CustomEnum::GameState::INIT:
        Init();
        // A test switch (--play) skips the logo and the title.
        if (m_parts.services && m_parts.services->settings &&
            m_parts.services->settings->Get("START_SCENE") == "PlayScene")
            SetGameState(CustomEnum::GameState::PLAY);
        else
            SetGameState(CustomEnum::GameState::LOGO);
        break;
    case CustomEnum::GameState::LOGO:
        ChangeScene("LogoScene");
        break;
    case CustomEnum::GameState::TITLE:
        ChangeScene("TitleScene");
        break;
    case CustomEnum::GameState::PLAY:
        ChangeScene("PlayScene");
        break;
    case CustomEnum::GameState::NONE:
        break;
    }
}

// Builds the services' users in the order they depend on each other: the save data has to be
// loaded before the mute settings, the motion switch and the other-games mark are read from it. A
// missing service is skipped and the rest still starts.
void GameManager::Init()
{
    platform::Services* s = m_parts.services;
    if (s && s->translations)
        m_languageText = std::make_unique<LanguageText>(*s->translations);
    if (s && s->prefs) {
        const std::string key = s->settings ? s->settings->Get("DEFAULT_ENCRYPT_KEY") : std::string();
        // GameData keeps a reference to this object, so it has to be created first and must
        // outlive GameData. Constructing GameData already loads the save and writes it back.
        m_encryptPrefs = std::make_unique<EncryptPlayerPrefs>(*s->prefs, key);
        m_gameData = std::make_unique<GameData>(*m_encryptPrefs);
        if (s->currentGame)
            m_savedGames = std::make_unique<SavedGameStore>(*s->currentGame, key);
    } else {
        DebugLog::LogError("no preference store was given: progress is neither read nor saved", "GameManager");
    }

    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        // Back end parts bound earlier by the start-up scene are kept; the services' one only
        // fills a gap.
        if (!firebase->GetParts().analytics && s)
            firebase->Bind({.analytics = s->analytics});
        firebase->InitializeFirebase();
    }
    // Game services and advertising, in that order (their managers sit in higher layers).
    m_onStartServices.Emit();

    // Without settings the screenshot path is relative to the working directory.
    const std::string dataDir = s && s->settings ? s->settings->DataDir() : std::string(".");
    m_screenShotPath = dataDir + "/" + Config::SCREEN_SHOT_NAME;
    m_adCount = 0;

    // The settings store "1" for muted, so the default "0" leaves the sound on.
    if (GetData(CustomEnum::GameDataKey::SETTING_BGM) == "1")
        MuteBGM(true);
    if (GetData(CustomEnum::GameDataKey::SETTING_SOUND) == "1")
        MuteSound(true);
    // An operator's REDUCED_MOTION sets the switch as the game starts; the player may turn it later.
    if (s && s->settings && !s->settings->Get("REDUCED_MOTION").empty())
        SetData(CustomEnum::GameDataKey::SETTING_MOTION, s->settings->GetBool("REDUCED_MOTION") ? "1" : "0");

    CheckOurGamesState();
    TellIfProgressIsNotSaved();
}

// Shows the player at most one save problem per run. The preference store's reason comes first;
// the game in progress is asked only when that store reports none.
void GameManager::TellIfProgressIsNotSaved()
{
    if (m_toldSaveProblem || !m_parts.services || !m_parts.services->prefs)
        return;
    std::string reason = m_parts.services->prefs->FailureReason();
    // The game in progress is progress too: a quit would lose it.
    if (reason.empty() && m_parts.services->currentGame)
        reason = m_parts.services->currentGame->FailureReason();
    if (reason.empty())
        return;
    // Set before the dialog is raised, since Update comes through here each frame and would
    // otherwise raise it again.
    m_toldSaveProblem = true;
    DebugLog::LogError("Progress cannot be saved because " + reason + ".", "GameManager");
    // The reason names files and folders as the system does, so it is shown as it is.
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog(GetLanguageText(CustomEnum::LanguageTextType::SAVE_OFF_TITLE),
            m_languageText ? m_languageText->GetText(CustomEnum::LanguageTextType::SAVE_OFF_MESSAGE, {{"0", reason}})
                           : std::string(),
            AlertManager::AlertType::OK, nullptr, nullptr);
}

// On a Friday a stored "0" puts the BANG mark on the button, while "1" leaves it off. On any other
// day "1" is turned back into "0", so the mark can appear again the next Friday. Without a clock
// the day counts as not Friday, and without save data the text is empty and matches neither digit.
void GameManager::CheckOurGamesState()
{
    const std::string bang = GetData(CustomEnum::GameDataKey::OURGAMES_BANG);
    const bool friday = m_parts.services && m_parts.services->clock &&
        m_parts.services->clock->DayOfWeek() == platform::Weekday::FRIDAY;
    if (friday) {
        if (bang.find('0') != std::string::npos)
            m_ourGamesState = CustomEnum::OurGamesState::BANG;
    } else if (bang.find('1') != std::string::npos) {
        SetData(CustomEnum::GameDataKey::OURGAMES_BANG, "0");
    }

    // The catalogue's length comes back through OnOurGamesLength.
    m_onCheckOurGames.Emit();
}

// A stored length of 3 against a sent count of 4 sets NEW, replacing a BANG set earlier; equal
// counts leave the mark alone. The stored length is not updated here.
void GameManager::OnOurGamesLength(int sentCount)
{
    if (ParseInt(GetData(CustomEnum::GameDataKey::OURGAMES_LENGTH)) != sentCount)
        m_ourGamesState = CustomEnum::OurGamesState::NEW;
}

void GameManager::Paused(bool paused)
{
    // Changes are stored as they are made, so this is a second pass over all the keys. Entries
    // GameData keeps as they were stored are still skipped.
    if (paused)
        AllSaveData();
}

void GameManager::Quitting()
{
    // Nothing to write: every change is already stored. The store and the texts are let go
    // with the controller, after the exit dump has read them.
}

// The scene changes only after the fade out has ended. The fader then calls back into StopBGM and
// StopSound of the controller it was bound to.
void GameManager::ChangeScene(const std::string& sceneName)
{
    if (m_parts.fadeInOut)
        m_parts.fadeInOut->StartFadeOut(sceneName);
}

void GameManager::SetFadeInOutPosition(engine::Vec3 position)
{
    if (m_parts.fadeInOut)
        m_parts.fadeInOut->SetPosition(position);
}

// Empty text means there is no save data, so comparisons with "0" or "1" both fail then and
// callers fall to their default branch.
std::string GameManager::GetData(CustomEnum::GameDataKey key) const
{
    return m_gameData ? m_gameData->GetValue(key) : std::string();
}

bool GameManager::IsReducedMotion() const
{
    return GetData(CustomEnum::GameDataKey::SETTING_MOTION) == "1";
}

void GameManager::SetData(CustomEnum::GameDataKey key, const std::string& value)
{
    if (m_gameData)
        m_gameData->SetValue(key, value);
}

// For values that must not be split on disk: SetValues stores them in one transaction, whereas a
// row of SetData calls flushes each by itself.
void GameManager::SetDataTogether(const std::vector<std::pair<CustomEnum::GameDataKey, std::string>>& values)
{
    if (m_gameData)
        m_gameData->SetValues(values);
}

void GameManager::AllSaveData()
{
    if (m_gameData)
        m_gameData->AllSaveData();
}

std::string GameManager::GetLanguageText(CustomEnum::LanguageTextType type) const
{
    return m_languageText ? m_languageText->GetText(type) : std::string();
}

void GameManager::PlayBGM(CustomEnum::BGM bgmIndex, bool isLoop, float time)
{
    if (!m_parts.bgmPlayer)
        return;
    // Exactly zero plays at once; any other time goes through the delayed start.
    if (time == 0.0f)
        m_parts.bgmPlayer->PlayBGM(bgmIndex, isLoop);
    else
        m_parts.bgmPlayer->PlayBGMDelay(bgmIndex, isLoop, time);
}

const engine::AudioClip* GameManager::GetBGMClip(CustomEnum::BGM bgmIndex) const
{
    return m_parts.bgmPlayer ? m_parts.bgmPlayer->Clip(bgmIndex) : nullptr;
}

void GameManager::StopBGM()
{
    if (m_parts.bgmPlayer)
        m_parts.bgmPlayer->StopBGM();
}

void GameManager::PauseBGM(bool isPause)
{
    if (!m_parts.bgmPlayer)
        return;
    if (isPause)
        m_parts.bgmPlayer->PauseBGM();
    else
        m_parts.bgmPlayer->ResumeBGM();
}

void GameManager::MuteBGM(bool isMute)
{
    if (m_parts.bgmPlayer)
        m_parts.bgmPlayer->Mute(isMute);
}

void GameManager::PlaySound(CustomEnum::Sound soundIndex, bool isLoop)
{
    if (m_parts.soundPlayer)
        m_parts.soundPlayer->PlaySound(soundIndex, isLoop);
}

void GameManager::StopSound(bool isLoop)
{
    if (m_parts.soundPlayer)
        m_parts.soundPlayer->StopSound(isLoop);
}

void GameManager::PauseSound(bool isPause)
{
    if (!m_parts.soundPlayer)
        return;
    if (isPause)
        m_parts.soundPlayer->PauseSound();
    else
        m_parts.soundPlayer->ResumeSound();
}

void GameManager::MuteSound(bool isMute)
{
    if (m_parts.soundPlayer)
        m_parts.soundPlayer->Mute(isMute);
}

// Reads "RRGGBB" without a leading '#', and the alpha is fixed at 1. "FF8000" gives 255, 128 and
// 0, so about 1.0, 0.5 and 0.0. A pair that is missing or malformed counts as 0, and characters
// after the sixth are ignored.
engine::Color GameManager::HexToColor(const std::string& hex)
{
    auto byte = [&](size_t at) -> int {
        if (hex.size() < at + 2)
            return 0;
        int value = 0;
        auto [ptr, ec] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
        // Both digits must be used up: for "1G" the parse succeeds with 1 but stops at the G, and
        // the pointer test turns that into 0.
        return ec == std::errc() && ptr == hex.data() + at + 2 ? value : 0;
    };
    return {byte(0) / 255.0f, byte(2) / 255.0f, byte(4) / 255.0f, 1.0f};
}

// Collects the state for a dump without changing it. Music and sounds keep their default entries
// when no player is bound, so their shape is stable, but "fade" is left out altogether without a
// fader.
nlohmann::json GameManager::DumpState() const
{
    nlohmann::json out;
    out["app_state"] = StateName(m_gameState);
    engine::Scene* scene = GetEngine().ActiveScene();
    out["scene"] = scene ? scene->Name() : std::string();
    out["our_games_state"] = CustomEnum::Name(m_ourGamesState);
    out["ad_count"] = m_adCount;
    out["screen"] = {{"width", m_screenWidth}, {"height", m_screenHeight}};

    nlohmann::json music = {{"playing", nullptr}, {"delay_pending", false}, {"muted", false}};
    if (m_parts.bgmPlayer) {
        const int playing = m_parts.bgmPlayer->PlayingIndex();
        // A negative index means no track is playing and leaves "playing" null; it must not be
        // cast to a BGM member.
        if (playing >= 0)
            music["playing"] = CustomEnum::Name(static_cast<CustomEnum::BGM>(playing));
        music["delay_pending"] = m_parts.bgmPlayer->IsDelayPending();
        music["muted"] = m_parts.bgmPlayer->GetParts().channel && m_parts.bgmPlayer->GetParts().channel->IsMuted();
    }
    out["music"] = music;

    nlohmann::json sounds = {{"recent", nlohmann::json::array()}, {"muted", false}};
    if (m_parts.soundPlayer) {
        for (const std::string& name : m_parts.soundPlayer->RecentSounds())
            sounds["recent"].push_back(name);
        sounds["muted"] = m_parts.soundPlayer->GetParts().channel && m_parts.soundPlayer->GetParts().channel->IsMuted();
    }
    out["sounds"] = sounds;

    if (m_parts.fadeInOut)
        out["fade"] = {{"fading", m_parts.fadeInOut->IsFading()}, {"loading", m_parts.fadeInOut->IsLoading()},
            {"target", m_parts.fadeInOut->TargetScene()}};

    engine::Engine& engine = GetEngine();
    // No alert manager need exist at this point; the dialog entry is null then.
    AlertManager* alerts = engine.FindFirst<AlertManager>();
    out["dialog"] = alerts ? alerts->DumpState() : nlohmann::json();
    return out;
}
